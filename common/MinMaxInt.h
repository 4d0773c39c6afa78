// An authored int range with absolute limits; stored without clamping. Nothing in the
// game reads it; it exists for authored data that names it.
#pragma once

#include <cstdint>
#include <utility>

namespace qb {

class MinMaxInt {
 public:
  int min = 0;
  int max = 100;
  int AbsoluteMin = 0;
  int AbsoluteMax = 100;

  MinMaxInt();
  MinMaxInt(int min, int max, int absoluteMin, int absoluteMax);
  std::pair<int, int> vector2() const { return {min, max}; }

 private:
  std::int32_t id = 0;
};

}  // namespace qb
