// The "level" section of content/tuning.json.
#include <nlohmann/json.hpp>

#include "scene/content/TuningSections.h"

namespace qb {

std::optional<std::string> ParseLevelTuning(const nlohmann::json&, const std::string&, GameContent&) { return std::nullopt; }

}  // namespace qb
