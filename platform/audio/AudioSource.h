// A scene component that plays one clip through the engine's mixer (the platform's
// `audio` service): clip, volume, pitch, loop, delayed start, stop, pause, resume, the
// playing test and the positional blend with linear roll-off, measured from the
// node's world position to the listener. Settings are kept here too, so a source on a
// platform without audio still answers what it was set to (and never plays).
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace qb {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
  void SetVolume(float volume);
  float Volume() const { return _volume; }
  void SetPitch(float pitch);
  float Pitch() const { return _pitch; }
  void SetLoop(bool loop);
  bool Loop() const { return _loop; }
  // 0 = heard the same everywhere, 1 = fully positional.
  void SetSpatialBlend(float blend);
  float SpatialBlend() const { return _spatialBlend; }
  // Positional sound fades linearly from full at minDistance to silent at maxDistance.
  void SetLinearRolloff(float minDistance, float maxDistance);
  float MinDistance() const { return _minDistance; }
  float MaxDistance() const { return _maxDistance; }

  // Starts the clip from its beginning; a playing source restarts.
  void Play();
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;

  void LateUpdate() override;
  // A disabled source falls silent, as a switched-off speaker would.
  void OnDisable() override;

 private:
  // The voice is made on first use, when the node (and so the engine) is known.
  AudioMixer* Voice();
  void PushSpatial();

  AudioMixer* _mixer = nullptr;
  AudioMixer::VoiceId _voice = AudioMixer::NO_VOICE;
  std::shared_ptr<const AudioClip> _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  float _spatialBlend = 0.0f;
  float _minDistance = 1.0f;
  float _maxDistance = 500.0f;
};

}  // namespace qb
