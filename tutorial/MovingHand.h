// Moves the tutorial's hand as if it held a finger on the screen and dragged it about:
// a slow figure of eight around where it was placed. Under reduced motion it holds still
// on its spot, the caption beside it saying what to do.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace qb {

class MovingHand : public Component {
 public:
  Vec2 amplitude{220.0f, 90.0f};  // canvas units
  float period = 2.0f;            // seconds per figure of eight
  // Optional: asked every frame whether motion is to be kept down (the player's switch).
  std::function<bool()> reducedMotion;

  void OnEnable() override;
  void Update() override;

 private:
  Vec2 _base;
  bool _hasBase = false;
  float _age = 0.0f;
};

}  // namespace qb
