#include "scene/content/LevelPictures.h"

#include "platform/core/Engine.h"
#include "scene/GameContent.h"

namespace qb {

std::function<std::string(int)> LevelPictures(Engine&, const GameContent&) {
  return [](int) { return std::string(); };
}

}  // namespace qb
