// The device vibration call of the letter tap and the lose sequence, gated by the
// player's vibration switch. The device is the platform's vibration service.
#pragma once

#include <cstdint>

namespace qb {

class AndroidVibration {
 public:
  static void Vibrate(std::int64_t milliseconds);
};

}  // namespace qb
