// Loads the tuning section of the content.
#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadTuningContent(const std::string&, GameContent&) { return std::nullopt; }

}  // namespace qb
