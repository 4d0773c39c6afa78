// The hammer-hit sound, following the hammer's strikes: each strike that lands starts
// the thud in its own frame (a strike while the last thud still sounds starts it over,
// the mixer fading the old one out). The swing animation alone never sounds: a finger
// that only touches down, or a tap on a button, starts no thud and cuts none. A one-shot
// thud rings out on its own; a hit sound authored to loop is stopped in the late step of
// the first frame in which the strike animation is no longer the animator's clip, so it
// cannot run on once the hammer rests.
#pragma once

#include <memory>
#include <string>

#include "common/SoundType.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace qb {

class Animator;

class LoopSoundAnimationPlayer : public Component {
 public:
  const std::shared_ptr<const AnimationClip>& TargetAnimation() const { return _targetAnimation; }
  void SetTargetAnimation(std::shared_ptr<const AnimationClip> clip) { _targetAnimation = std::move(clip); }

  // Authored but not consulted: the hammer always drives HammerHit.
  SoundType _soundType = SoundType::HammerHit;

  // A strike has landed this frame (the scene builder hooks this to the hammer's
  // strike event).
  void Strike();

  void Awake() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<const AnimationClip> _targetAnimation;
  Animator* _animator = nullptr;
};

}  // namespace qb
