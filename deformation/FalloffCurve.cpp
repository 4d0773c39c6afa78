// Evaluation of the falloff curve: Hermite segments between keys, flat outside.
#include "deformation/FalloffCurve.h"

#include <algorithm>
#include <cmath>

namespace qb {

FalloffCurve::FalloffCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

FalloffCurve FalloffCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return FalloffCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

FalloffCurve FalloffCurve::Constant(float value) { return FalloffCurve({{0.0f, value, 0.0f, 0.0f}}); }

float FalloffCurve::Evaluate(float t) const {
  if (_keys.empty()) return 0.0f;
  const Keyframe& first = _keys.front();
  const Keyframe& last = _keys.back();
  if (!(t > first.time)) return first.value;  // also NaN
  if (t >= last.time) return last.value;
  // The segment [k0, k1] with k0.time < t <= k1.time.
  auto it = std::lower_bound(_keys.begin(), _keys.end(), t, [](const Keyframe& k, float x) { return k.time < x; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (!(dt > 0.0f)) return k1.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  float v = h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
  // Authored infinite tangents mean a step, as in the usual curve editors.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  return v;
}

}  // namespace qb
