// Everything the game reads from the content folder, loaded and checked before the game
// scene is built. Each subsystem owns its section and the loader of that section
// (scene/content/*Loader.cpp); the game never starts on half-read content.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qb {

struct GameContent {
  std::string dir;  // the content folder, for assets loaded later (bake assets, sounds, fonts)
  // Sections are added by their subsystems, e.g.:
  //   LevelContent level;   (level/LevelContent.h)
};

// Loads every section; returns one clear message (naming the file, the place in it and
// what was expected) on the first problem found.
std::optional<std::string> LoadGameContent(const std::string& dir, GameContent& out);

}  // namespace qb
