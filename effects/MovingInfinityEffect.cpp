#include "effects/MovingInfinityEffect.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void MovingInfinityEffect::FixedUpdate() {
  // Fixed steps see the time of the step, so the sway does not depend on the frame rate.
  const bool still = reducedMotion && reducedMotion();
  const float x = still ? 0.0f : scale * static_cast<float>(std::sin(GetTime().fixedTimeExact));
  if (auto* rect = _transform->GetComponent<RectTransform>()) {
    rect->anchoredPosition.x = x;
  } else {
    Vec3 p = _transform->LocalPosition();
    _transform->SetLocalPosition(Vec3{x, p.y, 0.0f});
  }
}

}  // namespace qb
