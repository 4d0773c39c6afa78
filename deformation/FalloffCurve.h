// The restore brush's falloff: an authored curve from float to float, given as keys.
// Between two keys the value follows a cubic Hermite segment through their values with
// their tangents (two keys with tangents equal to the slope give a straight line);
// before the first key and after the last it holds the end value, so every float,
// including the squared-distance ratios above 1 that the brush can ask for, has a value.
#pragma once

#include <vector>

namespace qb {

class FalloffCurve {
 public:
  struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key
    float outTangent = 0.0f;  // slope leaving this key
  };

  FalloffCurve() = default;
  // Keys are sorted by time here (stable, so equal times keep their authored order).
  explicit FalloffCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1), flat outside.
  static FalloffCurve Linear(float t0, float v0, float t1, float v1);
  static FalloffCurve Constant(float value);

  // No keys: 0 everywhere. NaN reads as the value before the first key.
  float Evaluate(float t) const;
  float operator()(float t) const { return Evaluate(t); }

  const std::vector<Keyframe>& Keys() const { return _keys; }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace qb
