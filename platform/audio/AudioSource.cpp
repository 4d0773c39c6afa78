/*
 * Drives one mixer voice on behalf of a scene node. Each setter stores its value in the component
 * first and then hands it to the voice, so the stored copy can also fill a voice made later. The
 * private Voice() is the gate for this: it makes the voice on first use and returns null when the
 * services hold no mixer, and then a setter only stores. LateUpdate keeps a positional voice at
 * its node, and disabling the component stops it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace qb {

AudioSource::~AudioSource() {
  if (_mixer && _voice != AudioMixer::NO_VOICE) _mixer->ReleaseVoice(_voice);
}

// Copies all stored settings into the new voice, so values set while there was no mixer still
// count. Without a mixer _voice stays NO_VOICE, and the next call asks the services again.
AudioMixer* AudioSource::Voice() {
  if (_voice != AudioMixer::NO_VOICE) return _mixer;
  _mixer = GetServices().audio;
  if (!_mixer) return nullptr;
  _voice = _mixer->CreateVoice();
  _mixer->SetClip(_voice, _clip);
  _mixer->SetVolume(_voice, _volume);
  _mixer->SetPitch(_voice, _pitch);
  _mixer->SetLoop(_voice, _loop);
  _mixer->SetSpatial(_voice, _spatialBlend, _minDistance, _maxDistance);
  _mixer->SetVoicePosition(_voice, GetNode().Position());
  return _mixer;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  _clip = std::move(clip);
  if (AudioMixer* m = Voice()) m->SetClip(_voice, _clip);
}

void AudioSource::SetVolume(float volume) {
  _volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  if (AudioMixer* m = Voice()) m->SetVolume(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
  _pitch = pitch;
  if (AudioMixer* m = Voice()) m->SetPitch(_voice, _pitch);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (AudioMixer* m = Voice()) m->SetLoop(_voice, _loop);
}

void AudioSource::SetSpatialBlend(float blend) {
  _spatialBlend = blend < 0.0f ? 0.0f : (blend > 1.0f ? 1.0f : blend);
  PushSpatial();
}

void AudioSource::SetLinearRolloff(float minDistance, float maxDistance) {
  _minDistance = minDistance;
  _maxDistance = maxDistance;
  PushSpatial();
}

void AudioSource::PushSpatial() {
  if (AudioMixer* m = Voice()) m->SetSpatial(_voice, _spatialBlend, _minDistance, _maxDistance);
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
  if (!IsActiveAndEnabled()) return;
  if (AudioMixer* m = Voice()) {
    // LateUpdate leaves a voice with zero blend where it was, so the position is refreshed before
    // the sound starts.
    m->SetVoicePosition(_voice, GetNode().Position());
    m->Play(_voice, seconds);
  }
}

void AudioSource::Stop() {
  if (AudioMixer* m = Voice()) m->Stop(_voice);
}

void AudioSource::Pause() {
  if (AudioMixer* m = Voice()) m->Pause(_voice);
}

void AudioSource::UnPause() {
  if (AudioMixer* m = Voice()) m->Resume(_voice);
}

bool AudioSource::IsPlaying() const { return _mixer && _voice != AudioMixer::NO_VOICE && _mixer->IsPlaying(_voice); }

void AudioSource::LateUpdate() {
  // Only positional sound cares where the node has moved to this frame.
  if (_spatialBlend > 0.0f && _mixer && _voice != AudioMixer::NO_VOICE) _mixer->SetVoicePosition(_voice, GetNode().Position());
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace qb
