// Whether the device asks apps to keep movement down (a browser's prefers-reduced-motion
// media query). Only a default: the player's own switch, once flipped, wins. Absent
// where the platform has no such setting, which reads as "no wish".
#pragma once

namespace qb {

class MotionPreference {
 public:
  virtual ~MotionPreference() = default;
  virtual bool PrefersReducedMotion() const = 0;
};

}  // namespace qb
