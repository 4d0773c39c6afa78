// Removes its node once it has lived `lifetime` seconds of game time; effect copies use
// it so that nobody has to remember to clean them up.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class TimedDestroy : public Component {
 public:
  float lifetime = 4.0f;
  void Update() override;

 private:
  float _age = 0.0f;
};

}  // namespace qb
