// Placeholder with the interface the level controller calls; its subsystem fills it in.
#pragma once


#include "platform/core/Component.h"

namespace qb {

class HammerEffectController : public Component {
 public:
  void Init();
  void ResetLookPoint();
  bool IsBlocked = false;
  bool IsStopped = false;
};

}  // namespace qb
