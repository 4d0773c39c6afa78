/*
 * Marks the node persistent before loading, so that the scene change spares it.
 */
#include "level/GameInit.h"

#include "platform/core/Engine.h"

namespace qb {

void GameInit::Start() {
  GetEngine().DontDestroyOnLoad(&GetNode());
  GetEngine().LoadScene(GAME_SCENE_INDEX);
}

}  // namespace qb
