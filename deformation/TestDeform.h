// Placeholder with the interface the level controller calls; its subsystem fills it in.
#pragma once


#include "platform/core/Component.h"

namespace qb {

class TestDeform : public Component {
 public:
  void UpdateValues();
  void PlayRevealEffect();
  float DeformationFactor = 0.0f;
};

}  // namespace qb
