// Reads content/tuning.json: one object with a section per subsystem. Each section is
// parsed by its owner (scene/content/*TuningReader.cpp), so the file's layout stays theirs.

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

Result<void> LoadTuningContent(const std::string& dir, GameContent& out) {
  const std::string path = dir + "/tuning.json";
  nlohmann::json j;
  if (auto problem = json_fields::ReadJsonFile(path, j); !problem) return problem;
  if (!j.is_object()) return Fail(path + ": expected a JSON object with one section per subsystem");
  struct Section {
    std::string_view key;
    TuningParser parse;
  };
  // A new section is one line here; its key becomes known with it.
  const Section sections[] = {
      {"level", ParseLevelTuning}, {"hammer", ParseHammerTuning}, {"economy", ParseEconomyTuning},     {"ui", ParseUiTuning},
      {"ads", ParseAdsTuning},     {"files", ParseFilesTuning},   {"analytics", ParseAnalyticsTuning},
  };
  std::vector<std::string_view> known;
  for (const Section& s : sections) known.push_back(s.key);
  if (auto problem = json_fields::UnknownKey(j, known, path); !problem) return problem;
  for (const Section& s : sections)
    if (auto problem = s.parse(j, path, out); !problem) return problem;
  return {};
}

}  // namespace qb
