/*
 * Keeps one audio source per authored sound and routes requests by type to it. Init must run
 * first: it creates the sources and fills the map that Lookup reads, and the map holds pointers
 * into the sounds vector. A play request passes the active flag, the lookup and the cooldown test,
 * then starts the source and is counted by Started.
 */
#include "sound/SoundManager.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace qb {

SoundManager* SoundManager::Instance = nullptr;

// A manager that never became Instance leaves the pointer alone when it dies.
SoundManager::~SoundManager() {
  if (Instance == this) Instance = nullptr;
}

void SoundManager::Init() {
  if (!Instance) Instance = this;
  soundLastPlays.clear();
  _fastLookup.clear();
  for (Sound& sound : sounds) {
    // Running Init again reuses the source instead of adding a second one to the node.
    if (!sound.source) sound.source = &GetNode().AddComponent<AudioSource>();
    sound.source->SetClip(sound.clip);
    sound.source->SetVolume(sound.volume);
    sound.source->SetPitch(sound.pitch);
    sound.source->SetLoop(sound.isLoop);
    // Having an entry here is what marks a type as a cooldown sound; CanPlaySound lets types
    // without one straight through.
    if (sound.hasCooldown) soundLastPlays[sound.soundType] = 0.0f;
    // The content loader refuses a type listed twice; should one slip through, the
    // first entry answers, as getSoundRaw's scan would.
    if (!_fastLookup.emplace(sound.soundType, &sound).second)
      Log(std::string("Sound ") + SoundTypeName(sound.soundType) + " is listed twice; the first entry plays");
  }
}

Sound* SoundManager::Lookup(SoundType soundType) const {
  auto it = _fastLookup.find(soundType);
  if (it != _fastLookup.end()) return it->second;
  Log(std::string("Sound ") + SoundTypeName(soundType) + " not found");
  return nullptr;
}

// Not a pure test: acceptance stamps the current time, so call it last, just before starting the
// sound. The comparison is strict: with a last play at 2.0 and a delay of 0.5, a request at 2.5 is
// refused and one at 2.6 accepted.
bool SoundManager::CanPlaySound(const Sound& sound, float delay) {
  auto it = soundLastPlays.find(sound.soundType);
  if (it == soundLastPlays.end()) return true;
  const float now = GetTime().time;
  if (!(now > it->second + delay)) return false;
  it->second = now;
  return true;
}

// A sound whose clip has not arrived yet plays nothing, so it is no start.
void SoundManager::Started(const Sound& sound) {
  if (sound.clip) ++_startCounts[sound.soundType];
}

void SoundManager::Play(SoundType soundType, float delay) {
  if (!IsActive) return;
  Sound* sound = Lookup(soundType);
  // The source needs no null check, because Init gives every sound a source before it enters the
  // map.
  if (!sound || !CanPlaySound(*sound, delay)) return;
  if (delay > 0.0f)
    sound->source->PlayDelayed(delay);
  else
    sound->source->Play();
  Started(*sound);
}

void SoundManager::PlayOnDistance(SoundType soundType, float delay, float minDistance, float maxDistance) {
  if (!IsActive) return;
  Sound* sound = Lookup(soundType);
  if (!sound) return;
  sound->source->SetSpatialBlend(1.0f);
  sound->source->SetLinearRolloff(minDistance, maxDistance);
  if (!CanPlaySound(*sound, delay)) return;
  sound->source->Play();
  Started(*sound);
}

void SoundManager::PlayRandom(const std::vector<SoundType>& soundTypes, float delay) {
  // An empty list has nothing to pick from.
  if (!IsActive || soundTypes.empty()) return;
  // The result is used directly as an index, so the upper bound has to be exclusive: three types
  // give 0, 1 or 2.
  const int index = GetRandom().Range(0, static_cast<int>(soundTypes.size()));
  Play(soundTypes[static_cast<std::size_t>(index)], delay);
}

void SoundManager::PlayOnDistanceRandom(const std::vector<SoundType>& soundTypes, float delay, float minDistance,
                                        float maxDistance) {
  if (!IsActive || soundTypes.empty()) return;
  const int index = GetRandom().Range(0, static_cast<int>(soundTypes.size()));
  PlayOnDistance(soundTypes[static_cast<std::size_t>(index)], delay, minDistance, maxDistance);
}

void SoundManager::Stop(SoundType soundType) {
  if (Sound* sound = Lookup(soundType)) sound->source->Stop();
}

void SoundManager::Pause(SoundType soundType) {
  if (Sound* sound = Lookup(soundType)) sound->source->Pause();
}

void SoundManager::Unpause(SoundType soundType) {
  if (Sound* sound = Lookup(soundType)) sound->source->UnPause();
}

bool SoundManager::IsPlaying(SoundType soundType) const {
  Sound* sound = Lookup(soundType);
  return sound && sound->source->IsPlaying();
}

// Entries that already have a clip keep it. Before Init there is no source yet, and Init hands
// over the stored clip later.
void SoundManager::ClipArrived(SoundType soundType, const std::shared_ptr<const AudioClip>& clip) {
  for (Sound& sound : sounds) {
    if (sound.soundType != soundType || sound.clip) continue;
    sound.clip = clip;
    if (sound.source) sound.source->SetClip(clip);
  }
}

// Logs nothing on a miss, unlike Lookup, so it suits callers that ask every frame.
Sound* SoundManager::getSoundRaw(SoundType soundType) {
  for (Sound& sound : sounds)
    if (sound.soundType == soundType) return &sound;
  return nullptr;
}

void SoundManager::StopAllSounds() {
  for (Sound& sound : sounds)
    if (sound.source) sound.source->Stop();
}

void SoundManager::OnDisable() {
  IsActive = false;
  StopAllSounds();
}

}  // namespace qb
