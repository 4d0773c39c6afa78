// The hammer model: where its aim ray starts and points (the hit-point node's position
// and negated right axis), and the animator that plays the strike.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace qb {

class Node;
class Animator;

class HammerItem : public Component {
 public:
  // --- authored ---
  qb::Animator* animator = nullptr;
  Node* hitPoint = nullptr;

  qb::Animator* Animator() const { return animator; }
  Vec3 HitPoint() const;
  Vec3 HitDirection() const;
};

}  // namespace qb
