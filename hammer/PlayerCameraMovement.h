// Placeholder with the interface the level controller calls; its subsystem fills it in.
#pragma once


#include "platform/core/Component.h"

namespace qb {

class PlayerCameraMovement : public Component {
 public:
  bool IsBlocked = false;
};

}  // namespace qb
