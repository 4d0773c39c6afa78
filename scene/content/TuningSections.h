// Parsers of the sections of content/tuning.json, one per subsystem. Each reads
// root[section] (a missing section keeps the defaults) and returns a message naming the
// file, the key path and what was expected when a value is wrong.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"
#include "scene/GameContent.h"

namespace qb {

using TuningParser = Result<void> (*)(const nlohmann::json& root, const std::string& path, GameContent& out);

Result<void> ParseLevelTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
Result<void> ParseHammerTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
Result<void> ParseEconomyTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
Result<void> ParseUiTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
Result<void> ParseAdsTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
Result<void> ParseFilesTuning(const nlohmann::json& root, const std::string& path, GameContent& out);
Result<void> ParseAnalyticsTuning(const nlohmann::json& root, const std::string& path, GameContent& out);

}  // namespace qb
