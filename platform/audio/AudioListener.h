// Where the game is heard from: a component on the camera's node that tells the mixer
// its world position after every frame, for the roll-off of positional sound.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class AudioListener : public Component {
 public:
  void OnEnable() override { Push(); }
  void LateUpdate() override { Push(); }

 private:
  void Push();
};

}  // namespace qb
