// The one composition root: registers the boot scene (build index 0) and the game scene
// (build index 1), creating every node and component and setting every reference and
// tuning value from the loaded content. `GameSceneRefs` records the components that
// the app and the driver need to reach after the build.
#pragma once

#include "scene/GameContent.h"

namespace qb {

class Engine;
class Canvas;
class QuorbleManager;

struct GameSceneRefs {
  Canvas* canvas = nullptr;
  QuorbleManager* manager = nullptr;
  // Further references are added by the subsystems that build their part of the scene.
  void Clear() { *this = GameSceneRefs{}; }
};

void RegisterGameScenes(Engine& engine, const GameContent& content, GameSceneRefs& refs);

}  // namespace qb
