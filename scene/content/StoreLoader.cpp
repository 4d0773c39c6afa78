// Loads the store section of the content.
#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadStoreContent(const std::string&, GameContent&) { return std::nullopt; }

}  // namespace qb
