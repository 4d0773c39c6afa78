/*
 * Answers animation events with short-lived audio sources: OnAnimationEvent casts the event's
 * integer to a sound type, Play copies the first matching entry's settings onto a source it adds
 * to the node, and waitUntilStop destroys that source later. With the switch off or no matching
 * entry, nothing is created.
 */
#include "sound/AnimSoundPlayer.h"

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace qb {

namespace {
// Before the player exists the switch reads as a fresh settings component would: on.
bool SfxOn() {
  Player* player = Player::Singletone;
  PlayerSettings* settings = player ? player->Settings() : nullptr;
  return settings ? settings->SfxValue() : true;
}
}  // namespace

void AnimSoundPlayer::Play(SoundType type) {
  if (!SfxOn()) return;
  const Sound* entry = nullptr;
  for (const Sound& s : sounds) {
    if (s.soundType == type) {
      entry = &s;
      break;
    }
  }
  if (!entry) return;
  AudioSource& source = GetNode().AddComponent<AudioSource>();
  source.SetVolume(entry->volume);
  source.SetPitch(entry->pitch);
  source.SetClip(entry->clip);
  source.Play();
  StartCoroutine(waitUntilStop(&source));
}

void AnimSoundPlayer::OnAnimationEvent(const AnimationEvent& e) {
  if (e.functionName == "Play") Play(static_cast<SoundType>(e.intParameter));
}

// Checks once per frame, so the source outlives its sound by at most about a frame.
Routine AnimSoundPlayer::waitUntilStop(AudioSource* source) {
  while (source->IsPlaying()) co_await NextFrame{};
  GetEngine().Destroy(source);
}

}  // namespace qb
