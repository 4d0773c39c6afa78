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

// One strike that landed, as what answers it (the dust, the give, the thud) sees it.
struct HammerStrike {
  Vec3 point;              // world space
  Vec3 normal;             // of the surface there, world space
  Vec3 direction;          // the way the blow travelled, world space
  Node* object = nullptr;  // the node struck
  int triangle = -1;       // of the object's mesh, where the blow fell
  // Of what the brush could have taken from the deformation it reached, the share it
  // took: about half on a freshly crumpled spot, falling as the spot comes true, and 0
  // exactly when the strike restored nothing.
  float yield = 0.0f;
};

class HammerItem : public Component {
 public:
  // --- authored ---
  qb::Animator* animator = nullptr;
  Node* hitPoint = nullptr;
  // Raised by the strike input in the frame a strike lands (not while the swing merely
  // plays: a finger that only touches down, or a tap on a button, lands none).
  Event<const HammerStrike&> onStrike;

  qb::Animator* Animator() const { return animator; }
  Vec3 HitPoint() const;
  Vec3 HitDirection() const;
};

}  // namespace qb
