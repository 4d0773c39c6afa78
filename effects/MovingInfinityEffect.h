// A gentle endless sideways sway around the parent's origin (period 2π seconds).
#pragma once

#include "platform/core/Component.h"

namespace qb {

class Node;

class MovingInfinityEffect : public Component {
 public:
  float scale = 0.1f;  // authored: the amplitude

  void Awake() override { _transform = &GetNode(); }
  void FixedUpdate() override;

 private:
  Node* _transform = nullptr;
};

}  // namespace qb
