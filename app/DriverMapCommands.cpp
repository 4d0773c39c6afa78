// Driver tap targets and the dump key of the level map: the menu's LEVELS button, a
// level's cell by its number as the map shows it, the map's close button, and `map`, the
// state and best win of every level in list order as the saved records give them.
#include <string>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "common/LevelRecords.h"
#include "level/QuorbleManager.h"
#include "platform/core/Node.h"
#include "platform/core/WritableFile.h"
#include "platform/ui/Button.h"
#include "ui/WindowLevelMap.h"

namespace qb {

namespace {

const char* StateName(MapState s) {
  switch (s) {
    case MapState::Solved: return "solved";
    case MapState::Open: return "open";
    case MapState::Locked: return "locked";
  }
  return "locked";
}

std::string TapMapLevel(Driver& d, const std::vector<std::string>& a) {
  int number = 0;
  if (a.size() != 1 || a[0].size() < 2 || a[0][0] != '#' || !ParseCount(a[0].substr(1), number) || number < 1)
    return "tap map-level expects #NUMBER, a level number from 1 as the map shows it";
  WindowLevelMap* map = d.GetRuntime().Refs().levelMap;
  Node* node = nullptr;
  if (map && map->IsShown() && number <= static_cast<int>(map->_cells.size())) {
    // A level scrolled out of view is brought in first, as a player would scroll to it.
    map->ScrollToLevel(number - 1);
    node = NodeOf(map->_cells[static_cast<std::size_t>(number - 1)].button);
  }
  d.TapNode(node, "map-level " + ClipForLog(a[0], 64));
  return "";
}

void DumpMap(Driver& d, nlohmann::json& out) {
  Runtime& rt = d.GetRuntime();
  const int count = rt.Refs().manager ? rt.Refs().manager->LevelsCount() : 0;
  // Read as the map reads them, without repairing: a dump changes nothing.
  bool repaired = false;
  const std::vector<LevelRecord> records =
      LevelRecords::Decode(rt.Prefs().GetString(LevelRecords::PREFS_LEVEL_RECORDS, ""), repaired);
  const std::vector<MapState> states = LevelRecords::States(records, count);
  nlohmann::json map = nlohmann::json::array();
  for (std::size_t i = 0; i < states.size(); ++i) {
    const LevelRecord r = i < records.size() ? records[i] : LevelRecord{};
    map.push_back({{"state", StateName(states[i])}, {"doubled", r.doubled}, {"hint", r.hint}});
  }
  out["map"] = map;
}

}  // namespace

void RegisterMapCommands(Driver& d) {
  d.AddControl("levels", [](GameSceneRefs& r) { return NodeOf(r.levelsButton); });
  d.AddTap("map-level", TapMapLevel);
  d.AddControl("map-close", [](GameSceneRefs& r) { return NodeOf(r.levelMapCloseButton); });
  d.AddDumpKeys(DumpMap);
}

}  // namespace qb
