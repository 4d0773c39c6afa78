// The device vibration call, gated by the player's vibration switch.
#pragma once

#include <cstdint>

namespace qb {

class AndroidVibration {
 public:
  static void Vibrate(std::int64_t milliseconds);
};

}  // namespace qb
