// Small scalar helpers shared by the vector and rotation types.
#pragma once

#include <cmath>

namespace qb {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

// Clamping x into [a, b]: a when x < a, otherwise b when x > b, otherwise x.
inline float Clamp(float x, float a, float b) { return x < a ? a : (x > b ? b : x); }
inline int Clamp(int x, int a, int b) { return x < a ? a : (x > b ? b : x); }
inline float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// Moves current towards target by at most maxDelta, landing exactly when closer.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps an angle in degrees into [0, 360); never returns 360 after float rounding.
inline float WrapDegrees360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  if (r == 0.0f) r = 0.0f;  // turns -0 into +0
  return r;
}

// The signed shortest difference from a to b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace qb
