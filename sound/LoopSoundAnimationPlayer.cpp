/*
 * Forwards landed strikes to the shared SoundManager and, in LateUpdate, stops a looping hit sound
 * once the strike clip is gone. Both do nothing while no manager exists.
 */
#include "sound/LoopSoundAnimationPlayer.h"

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "sound/SoundManager.h"

namespace qb {

void LoopSoundAnimationPlayer::Awake() { _animator = GetComponent<Animator>(); }

void LoopSoundAnimationPlayer::Strike() {
  if (SoundManager* sounds = SoundManager::Instance) sounds->Play(SoundType::HammerHit, 0.0f);
}

void LoopSoundAnimationPlayer::LateUpdate() {
  SoundManager* sounds = SoundManager::Instance;
  if (!sounds) return;
  const Sound* hit = sounds->getSoundRaw(SoundType::HammerHit);
  if (!hit || !hit->isLoop) return;
  bool striking = false;
  if (_animator && _targetAnimation) {
    const auto clips = _animator->GetCurrentAnimatorClipInfo(0);
    // Clips match by name, not by pointer. Without an animator or target, striking stays false and
    // a playing loop is stopped.
    striking = !clips.empty() && clips[0].clip && clips[0].clip->name == _targetAnimation->name;
  }
  if (!striking && sounds->IsPlaying(SoundType::HammerHit)) sounds->Stop(SoundType::HammerHit);
}

}  // namespace qb
