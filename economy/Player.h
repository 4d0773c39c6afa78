// Placeholder with the interface the level controller calls; its subsystem fills it in.
#pragma once


#include "platform/core/Component.h"

namespace qb {

class Player : public Component {
 public:
  static Player* Singletone;
  void Init();
};

}  // namespace qb
