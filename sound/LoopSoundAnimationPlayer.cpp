#include "sound/LoopSoundAnimationPlayer.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "sound/SoundManager.h"

namespace qb {

void LoopSoundAnimationPlayer::Awake() {
  _animator = GetComponent<Animator>();
  _random = GetEngine().NewOwnRandom(RANDOM_STREAM);
}

void LoopSoundAnimationPlayer::Strike(float yield) {
  SoundManager* sounds = SoundManager::Instance;
  if (!sounds) return;
  // Drawn for every strike, heard or not, so the thuds that follow do not depend on
  // whether a sound was configured.
  float pitch = 1.0f, volume = 1.0f;
  if (_random) {
    pitch += _random->Range(-pitchSpread, pitchSpread);
    volume += _random->Range(-volumeSpread, volumeSpread);
  }
  if (yield <= 0.0f) {
    pitch *= dullPitch;
    volume *= dullVolume;
  }
  if (Sound* hit = sounds->getSoundRaw(SoundType::HammerHit); hit && hit->source) {
    hit->source->SetPitch(hit->pitch * pitch);
    hit->source->SetVolume(std::min(1.0f, hit->volume * volume));
  }
  sounds->Play(SoundType::HammerHit, 0.0f);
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
