// The boot scene's only component: it keeps itself alive across scene loads and loads
// the game scene.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class GameInit : public Component {
 public:
  static constexpr int GAME_SCENE_INDEX = 1;
  void Start() override;
};

}  // namespace qb
