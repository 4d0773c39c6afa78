// The look of a key blown away by the bomb: the node swells and fades out quickly.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class BurstEffect : public Component {
 public:
  float duration = 0.35f;
  float endScale = 1.8f;
  void Start() override;
  void Update() override;

 private:
  float _age = 0.0f;
};

}  // namespace qb
