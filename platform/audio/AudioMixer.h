// Our software mixer: a set of voices (one per audio source) summed into a stereo float
// buffer. Each voice plays one clip with its own volume, pitch, loop flag, delayed
// start, pause and positional blend (linear roll-off between a minimum and a maximum
// distance from the listener).
//
// Who calls what:
//   - The game's audio sources change voices from the main thread.
//   - A device backend calls Mix() from its audio callback. Mix() does not lock: the
//     caller already holds the device's audio lock (SDL holds it around its callback).
//   - Every main-thread method takes the lock through the hooks set with SetLockHooks,
//     so a backend sets them to lock and unlock the same device lock. Without hooks
//     (headless, tests) nothing locks, which is right when there is no audio thread.
//   - Without a device, Advance() moves every voice on by virtual time, so a headless
//     run hears nothing but a clip still "plays" for exactly its length.
//   - Muting silences the whole output (every voice and tail), fading over FADE_SECONDS
//     like a cut-off sound; voices play on underneath, so unmuting brings back what is
//     still sounding, at the place it has reached.
//   - No sound is cut off mid-wave, which clicks: what a voice was playing when it is
//     stopped, paused, released, given another clip or restarted fades out over
//     FADE_SECONDS beside it (a "tail", heard but no longer the voice: the voice is
//     stopped at once for everything that asks), and a resumed voice fades back in.
//
// The mixer must outlive every audio source that uses it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vec3.h"

namespace qb {

class AudioMixer {
 public:
  using VoiceId = int;
  static constexpr VoiceId NO_VOICE = -1;
  // The rate a headless run pretends to play at.
  static constexpr int VIRTUAL_SAMPLE_RATE = 48000;
  // How long a cut-off sound takes to fade out (and a resumed one to fade in): short
  // enough to read as "stopped", long enough not to click.
  static constexpr double FADE_SECONDS = 0.005;
  // Tails sounding at once; one more drops the oldest (a burst of restarts beyond this
  // is already noise).
  static constexpr std::size_t MAX_TAILS = 16;

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  void SetLockHooks(std::function<void()> lock, std::function<void()> unlock);

  VoiceId CreateVoice();
  void ReleaseVoice(VoiceId id);

  void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
  void SetVolume(VoiceId id, float volume);  // clamped to [0, 1]
  void SetPitch(VoiceId id, float pitch);    // playback speed; kept above zero
  void SetLoop(VoiceId id, bool loop);
  // spatialBlend 0 = plain 2D sound, 1 = fully attenuated by distance.
  void SetSpatial(VoiceId id, float spatialBlend, float minDistance, float maxDistance);
  void SetVoicePosition(VoiceId id, const Vec3& position);
  void SetListenerPosition(const Vec3& position);

  // Starts the clip from its beginning after `delaySeconds` (a running voice restarts).
  void Play(VoiceId id, double delaySeconds = 0.0);
  void Stop(VoiceId id);
  // Pause keeps the place in the clip (and any delay still to wait); Resume goes on
  // from there. Resuming a voice that is not paused does nothing.
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  // True from Play (a delayed start included) until the clip ends or is stopped;
  // false while paused.
  bool IsPlaying(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  // Seconds into the clip, at the clip's own rate.
  double PlaybackPosition(VoiceId id) const;
  // Cut-off sounds still fading out.
  std::size_t FadingTails() const;

  // The master switch of the output (the player's mute).
  void SetMuted(bool muted);
  bool IsMuted() const { return _muted; }

  // Adds every playing voice into `stereoOut` (frames * 2 floats, left then right),
  // overwriting what was there. Called with the device lock held (see above).
  void Mix(float* stereoOut, int frames, int sampleRate);
  // Virtual time for runs without a device: plays `seconds` into nowhere.
  void Advance(double seconds);

  // The linear roll-off: 1 up to minDistance, 0 from maxDistance on, a straight line between.
  static float LinearRolloff(float distance, float minDistance, float maxDistance);

 private:
  enum class State { Stopped, Scheduled, Playing, Paused };
  struct Voice {
    bool inUse = false;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Vec3 position;
    State state = State::Stopped;
    State pausedFrom = State::Stopped;
    double delay = 0.0;   // seconds still to wait before the clip starts
    double cursor = 0.0;  // position in clip frames
    float fadeIn = 1.0f;  // below 1 while a resumed voice comes back in
  };
  // The rest of a cut-off sound: the clip from where it was, at the gain it had,
  // fading from `level` 1 to 0.
  struct Tail {
    std::shared_ptr<const AudioClip> clip;
    double cursor = 0.0;
    float pitch = 1.0f;
    bool loop = false;
    float gain = 1.0f;
    float level = 1.0f;
  };
  class Guard;

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  float Gain(const Voice& v) const;
  // Plays `frames` output frames of one voice; adds them to `out` unless it is null.
  void RenderVoice(Voice& v, float* out, int frames, int sampleRate);
  // The same for a tail; false once it has faded out or reached the clip's end.
  static bool RenderTail(Tail& t, float* out, int frames, int sampleRate);
  // Hands what the voice is sounding now to a tail (if it is sounding at all).
  void CutOff(const Voice& v);

  std::function<void()> _lock;
  std::function<void()> _unlock;
  std::vector<Voice> _voices;
  std::vector<Tail> _tails;  // capacity MAX_TAILS from the start: the audio thread never allocates
  Vec3 _listener;
  double _virtualFrames = 0.0;  // fraction of a frame carried between Advance calls
  bool _muted = false;
  float _outputLevel = 1.0f;  // the master gain, on its way to 0 (muted) or 1
};

}  // namespace qb
