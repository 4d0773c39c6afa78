// Keeps the hammer-hit sound going exactly while the strike animation is the current
// clip of the animator beside it: started when the clip is current and the sound is
// silent, stopped as soon as another clip (or none) is current, both in the frame's
// late step. Whether the sound loops in between is its own entry's loop flag.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "sound/SoundType.h"

namespace qb {

class Animator;

class LoopSoundAnimationPlayer : public Component {
 public:
  const std::shared_ptr<const AnimationClip>& TargetAnimation() const { return _targetAnimation; }
  void SetTargetAnimation(std::shared_ptr<const AnimationClip> clip) { _targetAnimation = std::move(clip); }

  // Authored but not consulted: the hammer always drives HammerHit.
  SoundType _soundType = SoundType::HammerHit;

  void Awake() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<const AnimationClip> _targetAnimation;
  Animator* _animator = nullptr;
};

}  // namespace qb
