// Loads the model section of the content.
#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadModelContent(const std::string&, GameContent&) { return std::nullopt; }

}  // namespace qb
