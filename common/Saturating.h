// Arithmetic on saved counts and balances: a result past the int range stops at its end
// instead of overflowing (undefined) or wrapping (a huge count turned negative). No real
// player gets there, but a stored value may be anything.
#pragma once

#include <climits>

namespace qb {

inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT_MAX : INT_MIN;
}

inline int SaturatingSub(int a, int b) {
  int diff = 0;
  if (!__builtin_sub_overflow(a, b, &diff)) return diff;
  return b < 0 ? INT_MAX : INT_MIN;
}

}  // namespace qb
