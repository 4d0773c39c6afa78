#include "scene/content/LevelPictures.h"

#include "platform/render/MeshPicture.h"
#include "scene/GameContent.h"

namespace qb {

namespace {

// Big enough for the map's cell on a tablet's screen.
constexpr int PICTURE_SIZE = 128;
// Seen a little from above, as the opening view sees a level's object.
constexpr float LOOK_DOWN_DEGREES = 15.0f;

}  // namespace

std::function<std::shared_ptr<const SpritePixels>(int)> LevelPictures(const GameContent& content) {
  return [&content](int index) -> std::shared_ptr<const SpritePixels> {
    if (index < 0 || static_cast<std::size_t>(index) >= content.levels.size()) return nullptr;
    const QuorbleDataObject& level = content.levels[static_cast<std::size_t>(index)];
    if (!level.look) return nullptr;
    const LevelLook look = level.look();
    if (!look.mesh) return nullptr;
    const Quat view = Quat::Euler(LOOK_DOWN_DEGREES, 0.0f, 0.0f) * look.pose;
    return std::make_shared<const SpritePixels>(DrawMeshPicture(*look.mesh, view, look.color, PICTURE_SIZE));
  };
}

}  // namespace qb
