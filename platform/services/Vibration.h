// Device vibration: buzz for a number of milliseconds. Whether the player allows it is
// the game's business (the vibration switch); the service just vibrates.
#pragma once

#include <cstdint>

namespace qb {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate(std::int64_t milliseconds) = 0;
};

}  // namespace qb
