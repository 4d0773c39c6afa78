// The level map's pictures: a small image of each level's restored object, drawn on the
// CPU from the level's own model the first time the map asks for it (no image files, so
// the page carries nothing more).
#pragma once

#include <functional>
#include <memory>

namespace qb {

struct GameContent;
struct SpritePixels;

// Level `index`'s picture, or null while its model is not in. `content` outlives it.
std::function<std::shared_ptr<const SpritePixels>(int)> LevelPictures(const GameContent& content);

}  // namespace qb
