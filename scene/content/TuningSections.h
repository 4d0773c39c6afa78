// Parsers of the sections of content/tuning.json, one per subsystem. Each reads
// root[section] (a missing section keeps the defaults) and returns a message naming the
// file, the key path and what was expected when a value is wrong.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "scene/GameContent.h"

namespace qb {

using TuningParser = std::optional<std::string> (*)(const nlohmann::json& root, const std::string& path, GameContent& out);

std::optional<std::string> ParseLevelTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
std::optional<std::string> ParseHammerTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
std::optional<std::string> ParseEconomyTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
std::optional<std::string> ParseUiTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
std::optional<std::string> ParseAdsTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
std::optional<std::string> ParseFilesTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
std::optional<std::string> ParseAnalyticsTuning(const nlohmann::json& root, const std::string& path, GameContent& out);

}  // namespace qb
