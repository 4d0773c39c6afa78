/*
 * Interpolates a track's keys and maps running playback time into the clip.
 */
#include "platform/anim/AnimationClip.h"

#include <cmath>

namespace qb {

TransformKey AnimationClip::Sample(const AnimationTrack& track, float t) {
  const auto& k = track.keys;
  if (k.empty()) return {};
  if (t <= k.front().time) return k.front();
  if (t >= k.back().time) return k.back();
  // The checks above leave t between the first and last key, so the scan stops at a valid i. Keys
  // at 1 and 3 seconds with t = 1.5 give f = 0.25.
  std::size_t i = 1;
  while (i < k.size() && k[i].time < t) ++i;
  const TransformKey& a = k[i - 1];
  const TransformKey& b = k[i];
  float span = b.time - a.time;
  float f = span > 0.0f ? (t - a.time) / span : 1.0f;
  TransformKey out;
  out.time = t;
  out.position = a.position + (b.position - a.position) * f;
  out.rotation = Quat::Slerp(a.rotation, b.rotation, f);
  out.scale = a.scale + (b.scale - a.scale) * f;
  return out;
}

float AnimationClip::LocalTime(float t) const {
  if (length <= 0.0f) return 0.0f;
  if (loop) {
    // fmod keeps the sign of t: -0.5 in a 2-second clip stays -0.5 and is shifted to 1.5.
    float r = std::fmod(t, length);
    return r < 0.0f ? r + length : r;
  }
  return t < 0.0f ? 0.0f : (t > length ? length : t);
}

}  // namespace qb
