// The hammer-hit sound, following the hammer's strikes: each strike that lands starts
// the thud in its own frame (a strike while the last thud still sounds starts it over,
// the mixer fading the old one out). The swing animation alone never sounds: a finger
// that only touches down, or a tap on a button, starts no thud and cuts none. A one-shot
// thud rings out on its own; a hit sound authored to loop is stopped in the late step of
// the first frame in which the strike animation is no longer the animator's clip, so it
// cannot run on once the hammer rests.
//
// No two thuds sound quite alike: each takes a pitch and a loudness a little off the
// authored ones, and a blow that restored nothing sounds dull (lower and softer), so the
// ear learns when a spot has stopped paying. The variation is drawn from a generator of
// its own, so a seeded run deals, crumples and strikes exactly as without it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/SoundType.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"

namespace qb {

class Animator;

class LoopSoundAnimationPlayer : public Component {
 public:
  void SetTargetAnimation(std::shared_ptr<const AnimationClip> clip) { _targetAnimation = std::move(clip); }

  // Authored but not consulted: the hammer always drives HammerHit.
  SoundType _soundType = SoundType::HammerHit;

  // The seed stream of the thuds' own generator.
  static constexpr std::uint64_t RANDOM_STREAM = 0x54485544;  // "THUD"

  // How far a thud strays from the authored pitch and volume, either way, as a share.
  float pitchSpread = 0.06f;
  float volumeSpread = 0.12f;
  // A dull thud (the blow restored nothing): the authored pitch and volume times these.
  float dullPitch = 0.78f;
  float dullVolume = 0.55f;

  // A strike has landed this frame (the scene builder hooks this to the hammer's
  // strike event); yield is what it restored of what it could, 0 for nothing.
  void Strike(float yield = 1.0f);

  void Awake() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<const AnimationClip> _targetAnimation;
  Animator* _animator = nullptr;
  std::optional<Random> _random;
};

}  // namespace qb
