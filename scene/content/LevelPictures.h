// The level map's pictures: a small image of each level's restored object, drawn on the
// CPU from the level's own model the first time the map asks for it (no image files, so
// the page carries nothing more), and handed to the renderer as a sprite by name.
#pragma once

#include <functional>
#include <string>

namespace qb {

class Engine;
struct GameContent;

// The sprite name of level `index`'s picture, or "" while its model is not in.
std::function<std::string(int)> LevelPictures(Engine& engine, const GameContent& content);

}  // namespace qb
