// The hammer model: where its aim ray starts and points (the hit-point node's position
// and negated right axis), the animator that plays the strike, and the word of each
// strike that lands, for whatever must follow the strikes themselves (the thud).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vec3.h"

namespace qb {

class Node;
class Animator;

class HammerItem : public Component {
 public:
  // --- authored ---
  qb::Animator* animator = nullptr;
  Node* hitPoint = nullptr;
  // Raised by the strike input in the frame a strike lands (not while the swing merely
  // plays: a finger that only touches down, or a tap on a button, lands none).
  Event<> onStrike;

  qb::Animator* Animator() const { return animator; }
  Vec3 HitPoint() const;
  Vec3 HitDirection() const;
};

}  // namespace qb
