// The browser's prefers-reduced-motion media query, read when asked (the player may
// change the system setting while the page is open; the game asks once per start).
#pragma once

#include "platform/services/MotionPreference.h"

namespace qb {

class WebMotionPreference : public MotionPreference {
 public:
  bool PrefersReducedMotion() const override;
};

}  // namespace qb
