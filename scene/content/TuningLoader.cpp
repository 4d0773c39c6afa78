// Reads content/tuning.json: one object with a section per subsystem. Each section is
// parsed by its owner (scene/content/*Tuning.cpp), so the file's layout stays theirs.

#include <nlohmann/json.hpp>

#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

std::optional<std::string> LoadTuningContent(const std::string& dir, GameContent& out) {
  const std::string path = dir + "/tuning.json";
  nlohmann::json j;
  if (auto problem = json_fields::ReadJsonFile(path, j)) return problem;
  if (!j.is_object()) return path + ": expected a JSON object with one section per subsystem";
  for (auto parse : {ParseLevelTuning, ParseHammerTuning, ParseEconomyTuning, ParseUiTuning, ParseAdsTuning})
    if (auto problem = parse(j, path, out)) return problem;
  return std::nullopt;
}

}  // namespace qb
