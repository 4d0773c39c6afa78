// The few scalar steps the crumple and the brush share between their fast and
// straightforward forms, written once so both round the same way.
#pragma once

namespace qb {

// GetCenter's starting values: the largest finite float and its negation.
constexpr float kCenterStart = 3.4028235e38f;

inline float MinF(float a, float b) { return a < b ? a : b; }
inline float MaxF(float a, float b) { return a > b ? a : b; }
// a when x < a, otherwise b when x > b, otherwise x.
inline float ClampF(float x, float a, float b) { return x < a ? a : (x > b ? b : x); }

}  // namespace qb
