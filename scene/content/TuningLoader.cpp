// Reads content/tuning.json: one object with a section per subsystem. Each section is
// parsed by its owner (scene/content/*Tuning.cpp), so the file's layout stays theirs.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scene/GameContent.h"
#include "scene/content/TuningSections.h"

namespace qb {

std::optional<std::string> LoadTuningContent(const std::string& dir, GameContent& out) {
  const std::string path = dir + "/tuning.json";
  std::ifstream in(path);
  if (!in) return path + ": cannot be read";
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {  // a number past a double (1e999) is out_of_range, not parse_error
    return path + ": not valid JSON (" + e.what() + ")";
  }
  if (!j.is_object()) return path + ": expected a JSON object with one section per subsystem";
  for (auto parse : {ParseLevelTuning, ParseHammerTuning, ParseEconomyTuning, ParseUiTuning, ParseAdsTuning})
    if (auto problem = parse(j, path, out)) return problem;
  return std::nullopt;
}

}  // namespace qb
