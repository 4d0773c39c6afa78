// A gentle endless sideways sway around the parent's origin (period 2π seconds). Under
// reduced motion it stands still at the middle of its swing.
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace qb {

class Node;

class MovingInfinityEffect : public Component {
 public:
  float scale = 0.1f;  // authored: the amplitude
  // Optional: asked every step whether motion is to be kept down (the player's switch).
  std::function<bool()> reducedMotion;

  void Awake() override { _transform = &GetNode(); }
  void FixedUpdate() override;

 private:
  Node* _transform = nullptr;
};

}  // namespace qb
