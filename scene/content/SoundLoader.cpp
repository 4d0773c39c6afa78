// Loads the sound section of the content.
#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadSoundContent(const std::string&, GameContent&) { return std::nullopt; }

}  // namespace qb
