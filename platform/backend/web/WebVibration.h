// The phone's vibrator as the browser offers it: navigator.vibrate(milliseconds) where
// the page has it (most phone browsers; not Safari, not most desktops). Where it is
// missing, or refuses (no user gesture yet, a page in the background), the request
// passes silently: a vibration is a nicety, never a reason to stop.
#pragma once

#include <cstdint>

#include "platform/services/Vibration.h"

namespace qb {

class WebVibration : public Vibration {
 public:
  void Vibrate(std::int64_t milliseconds) override;
};

}  // namespace qb
