// A keyframed animation: tracks that drive the local transform of nodes under the
// animated node, and named events at given times (sounds and effects hang on those).
// Clips are plain data, built by content or the scene builder and shared read-only.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace qb {

struct TransformKey {
  float time = 0.0f;  // seconds from the clip's start
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
};

struct AnimationTrack {
  // The driven node: "" is the animator's own node, otherwise a child path "a/b".
  std::string path;
  bool animatePosition = true;
  bool animateRotation = true;
  bool animateScale = false;
  std::vector<TransformKey> keys;  // ascending time
};

// Fired when playback passes `time`; receivers match on the function name.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;

  // The pose of one track at time t: linear between keys (shortest-arc for rotations),
  // holding the end keys outside them. A track without keys gives the identity pose.
  static TransformKey Sample(const AnimationTrack& track, float t);
  // Where playback time t lands inside the clip: wrapped for a looping clip, clamped
  // to [0, length] otherwise.
  float LocalTime(float t) const;
};

}  // namespace qb
