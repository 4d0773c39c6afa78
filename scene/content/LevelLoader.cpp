// Loads the level section of the content.
#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadLevelContent(const std::string&, GameContent&) { return std::nullopt; }

}  // namespace qb
