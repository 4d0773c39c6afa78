/*
 * Keeps the level results as one string in the preferences, where a character's position is the
 * level's index. Load decodes the string and writes it back if it had to be repaired; RecordWin
 * loads, merges one result through Best and stores the whole string again. States works out the
 * map from the records alone, so no lock state is stored.
 */
#include "common/LevelRecords.h"

#include <algorithm>

#include "platform/core/PlayerPrefs.h"

namespace qb {

std::vector<LevelRecord> LevelRecords::Decode(const std::string& text, bool& repaired) {
  repaired = text.size() > MAX_LEVELS;
  std::vector<LevelRecord> out;
  out.reserve(std::min(text.size(), MAX_LEVELS));
  for (std::size_t i = 0; i < text.size() && i < MAX_LEVELS; ++i) {
    switch (text[i]) {
      case UNSOLVED: out.push_back({}); break;
      case SOLVED: out.push_back({true, false, false}); break;
      case SOLVED_HINT: out.push_back({true, false, true}); break;
      case SOLVED_DOUBLED: out.push_back({true, true, false}); break;
      default:
        // An unknown letter still takes up a place, or every later level would move down by one
        // index.
        out.push_back({});
        repaired = true;
        break;
    }
  }
  return out;
}

std::string LevelRecords::Encode(const std::vector<LevelRecord>& records) {
  std::string out;
  out.reserve(records.size());
  // The order of the tests matters: an unsolved record loses its other flags, and doubled wins
  // over hint because one letter cannot hold both.
  for (const LevelRecord& r : records) out += !r.solved ? UNSOLVED : r.doubled ? SOLVED_DOUBLED : r.hint ? SOLVED_HINT : SOLVED;
  return out;
}

LevelRecord LevelRecords::Best(const LevelRecord& was, const LevelRecord& won) {
  if (!won.solved) return was;
  if (!was.solved) return won;
  // A hint stays only if both wins used one, so h followed by a plain s becomes s.
  LevelRecord best{true, was.doubled || won.doubled, was.hint && won.hint};
  // Keeps the record in a form that Encode and Decode carry through unchanged.
  if (best.doubled) best.hint = false;
  return best;
}

std::vector<MapState> LevelRecords::States(const std::vector<LevelRecord>& records, int levelCount) {
  std::vector<MapState> out;
  auto solved = [&records](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < records.size() && records[static_cast<std::size_t>(i)].solved;
  };
  // Levels past the end of the records count as unsolved, so "s" with three levels gives Solved,
  // Open, Locked.
  for (int i = 0; i < levelCount; ++i)
    out.push_back(solved(i) ? MapState::Solved : (i == 0 || solved(i - 1)) ? MapState::Open : MapState::Locked);
  return out;
}

std::vector<LevelRecord> LevelRecords::Load(PlayerPrefs& prefs, const std::function<void(const std::string&)>& log) {
  if (!prefs.HasKey(PREFS_LEVEL_RECORDS)) return {};
  const std::string text = prefs.GetString(PREFS_LEVEL_RECORDS, "");
  bool repaired = false;
  std::vector<LevelRecord> records = Decode(text, repaired);
  if (repaired) {
    const std::string fixed = Encode(records);
    if (log)
      log("[LevelMap] " + std::string(PREFS_LEVEL_RECORDS) + " held letters other than '.', 's', 'h' and 'd' (or more than " +
          std::to_string(MAX_LEVELS) + "): those levels read as not solved");
    // The stored string now holds only known letters within the limit, so the next Load has
    // nothing to repair or log.
    prefs.SetString(PREFS_LEVEL_RECORDS, fixed);
  }
  return records;
}

void LevelRecords::RecordWin(PlayerPrefs& prefs, int index, const LevelRecord& won,
                             const std::function<void(const std::string&)>& log) {
  if (index < 0 || static_cast<std::size_t>(index) >= MAX_LEVELS) return;
  std::vector<LevelRecord> records = Load(prefs, log);
  // Skipped levels are filled in as unsolved: a win at index 2 over "s" stores "s.s".
  if (records.size() <= static_cast<std::size_t>(index)) records.resize(static_cast<std::size_t>(index) + 1);
  LevelRecord& r = records[static_cast<std::size_t>(index)];
  r = Best(r, won);
  prefs.SetString(PREFS_LEVEL_RECORDS, Encode(records));
}

}  // namespace qb
