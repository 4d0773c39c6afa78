/*
 * Mixes a set of voices into one stereo block, resampling each clip by a fractional cursor and
 * scaling it by volume and distance. Callers hold voice ids, and each change to a voice runs under
 * a Guard, while Mix takes none and relies on its caller to keep such changes out while it runs.
 * Cutting a sounding voice leaves a tail, a copy that fades out on its own while the voice is free
 * to restart. Without an audio device, Advance moves the same voices and tails through time and
 * writes no samples.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {
// A pitch of zero would hold a one-shot clip "playing" for ever.
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 8.0f;

// One frame of the clip at a fractional position, read linearly between its neighbours
// (the one after the last frame is the first again when looping).
void ReadFrame(const AudioClip& clip, double cursor, bool loop, float& left, float& right) {
  // The cursor must lie within the clip, so callers wrap or stop before reading. At cursor 2.25,
  // between samples 0.4 and 0.8, the result is 0.4 + 0.4 * 0.25 = 0.5.
  const int clipFrames = clip.Frames();
  const float* s = clip.samples.data();
  const int i0 = static_cast<int>(cursor);
  const float frac = static_cast<float>(cursor - i0);
  const int i1 = i0 + 1 < clipFrames ? i0 + 1 : (loop ? 0 : i0);
  if (clip.channels == 1) {
    left = right = s[i0] + (s[i1] - s[i0]) * frac;
  } else {
    left = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * frac;
    right = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * frac;
  }
}

// What one output frame takes off a fade's level at this rate.
float FadeStep(int sampleRate) { return static_cast<float>(1.0 / (AudioMixer::FADE_SECONDS * sampleRate)); }
}  // namespace

// CutOff keeps the list within this size, so adding a tail does not allocate while the lock is
// held.
AudioMixer::AudioMixer() { _tails.reserve(MAX_TAILS); }

// Holds the backend's audio lock for one main-thread change.
class AudioMixer::Guard {
 public:
  // The helpers that run under a Guard (Find, CutOff, Gain and the render functions) take none
  // themselves, so one call does not lock twice. Without hooks it does nothing.
  explicit Guard(const AudioMixer& m) : _m(m) {
    if (_m._lock) _m._lock();
  }
  ~Guard() {
    if (_m._unlock) _m._unlock();
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  const AudioMixer& _m;
};

// Set the hooks while nothing else uses the mixer: a Guard alive across the change would lock with
// one pair and unlock with the other.
void AudioMixer::SetLockHooks(std::function<void()> lock, std::function<void()> unlock) {
  _lock = std::move(lock);
  _unlock = std::move(unlock);
}

// The id is an index into `_voices`. The pointer holds only until CreateVoice grows the vector,
// which is why callers keep ids; an unknown or released id gives null.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  if (id < 0 || id >= static_cast<VoiceId>(_voices.size()) || !_voices[static_cast<std::size_t>(id)].inUse) return nullptr;
  return &_voices[static_cast<std::size_t>(id)];
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

AudioMixer::VoiceId AudioMixer::CreateVoice() {
  Guard g(*this);
  for (std::size_t i = 0; i < _voices.size(); ++i) {
    if (!_voices[i].inUse) {
      // A released id is handed out again, so its old holder must not go on using it.
      _voices[i] = Voice{};
      _voices[i].inUse = true;
      return static_cast<VoiceId>(i);
    }
  }
  _voices.push_back(Voice{});
  _voices.back().inUse = true;
  return static_cast<VoiceId>(_voices.size() - 1);
}

void AudioMixer::ReleaseVoice(VoiceId id) {
  Guard g(*this);
  if (Voice* v = Find(id)) {
    // The tail shares ownership of the clip, so it can fade on after the voice is cleared.
    CutOff(*v);
    *v = Voice{};
  }
}

void AudioMixer::CutOff(const Voice& v) {
  // A voice that has not been heard yet (still waiting, or started in this very block)
  // has nothing to fade.
  if (v.state != State::Playing || v.cursor <= 0.0 || !v.clip || v.clip->Frames() == 0) return;
  // All tails fade at the same rate, so the oldest has faded at least as far as the others and is
  // missed least.
  if (_tails.size() >= MAX_TAILS) _tails.erase(_tails.begin());
  Tail t;
  t.clip = v.clip;
  t.cursor = v.cursor;
  t.pitch = v.pitch;
  t.loop = v.loop;
  // The loudness is fixed at the cut, and later volume or position changes do not reach the tail.
  // Including fadeIn avoids a jump: volume 0.8, half faded in and not spatial, starts the tail at
  // 0.4.
  t.gain = Gain(v) * v.fadeIn;
  _tails.push_back(std::move(t));
}

std::size_t AudioMixer::FadingTails() const {
  Guard g(*this);
  return _tails.size();
}

// The state is kept, so a playing voice goes straight on with the new clip from its start, and a
// null clip stops it at the next render.
void AudioMixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  Guard g(*this);
  if (Voice* v = Find(id)) {
    CutOff(*v);  // the place in the clip starts over
    v->clip = std::move(clip);
    v->cursor = 0.0;
  }
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  Guard g(*this);
  if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  Guard g(*this);
  if (Voice* v = Find(id)) v->pitch = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  Guard g(*this);
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetSpatial(VoiceId id, float spatialBlend, float minDistance, float maxDistance) {
  Guard g(*this);
  if (Voice* v = Find(id)) {
    v->spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
    v->minDistance = std::max(0.0f, minDistance);
    // Keeps the range from turning inside out: a minimum of 5 with a maximum of 3 becomes 5 and 5,
    // full volume up to 5 and silence beyond.
    v->maxDistance = std::max(v->minDistance, maxDistance);
  }
}

void AudioMixer::SetVoicePosition(VoiceId id, const Vec3& position) {
  Guard g(*this);
  if (Voice* v = Find(id)) v->position = position;
}

void AudioMixer::SetListenerPosition(const Vec3& position) {
  Guard g(*this);
  _listener = position;
}

void AudioMixer::Play(VoiceId id, double delaySeconds) {
  Guard g(*this);
  Voice* v = Find(id);
  if (!v) return;
  CutOff(*v);  // a restart fades the old start out under the new one
  v->cursor = 0.0;
  // A start from the top plays at full level at once, clearing what an unfinished Resume may have
  // left.
  v->fadeIn = 1.0f;
  if (!v->clip || v->clip->Frames() == 0) {
    // Nothing to play: not even for the rest of this frame.
    v->state = State::Stopped;
    return;
  }
  v->delay = delaySeconds > 0.0 ? delaySeconds : 0.0;
  v->state = v->delay > 0.0 ? State::Scheduled : State::Playing;
}

void AudioMixer::Stop(VoiceId id) {
  Guard g(*this);
  if (Voice* v = Find(id)) {
    // The cut comes first because CutOff copies only a voice that is still Playing with its cursor
    // past zero.
    CutOff(*v);
    v->state = State::Stopped;
    v->cursor = 0.0;
    v->delay = 0.0;
  }
}

void AudioMixer::Pause(VoiceId id) {
  Guard g(*this);
  Voice* v = Find(id);
  if (!v || (v->state != State::Playing && v->state != State::Scheduled)) return;
  CutOff(*v);
  // Resume needs to know whether the voice was sounding or still waiting. The cursor and the
  // remaining delay stay as they are, since RenderVoice skips a paused voice.
  v->pausedFrom = v->state;
  v->state = State::Paused;
}

void AudioMixer::Resume(VoiceId id) {
  Guard g(*this);
  Voice* v = Find(id);
  if (!v || v->state != State::Paused) return;
  v->state = v->pausedFrom;
  // Going on mid-wave would click as a cut does.
  if (v->state == State::Playing && v->cursor > 0.0) v->fadeIn = 0.0f;
}

// A voice still waiting out its delay counts as playing.
bool AudioMixer::IsPlaying(VoiceId id) const {
  Guard g(*this);
  const Voice* v = Find(id);
  return v && (v->state == State::Playing || v->state == State::Scheduled);
}

bool AudioMixer::IsPaused(VoiceId id) const {
  Guard g(*this);
  const Voice* v = Find(id);
  return v && v->state == State::Paused;
}

double AudioMixer::PlaybackPosition(VoiceId id) const {
  Guard g(*this);
  const Voice* v = Find(id);
  if (!v || !v->clip || v->clip->sampleRate <= 0) return 0.0;
  // This is time within the clip, not time since the start: at pitch 2 it runs twice as fast as
  // the clock.
  return v->cursor / v->clip->sampleRate;
}

// With a range of 2 to 10, distance 4 gives 1 - 2/8 = 0.75. The two tests come first, so equal
// limits never reach the division.
float AudioMixer::LinearRolloff(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1.0f;
  if (distance >= maxDistance) return 0.0f;
  return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

float AudioMixer::Gain(const Voice& v) const {
  if (v.spatialBlend <= 0.0f) return v.volume;
  const float rolloff = LinearRolloff(Vec3::Distance(v.position, _listener), v.minDistance, v.maxDistance);
  // The blend mixes the plain volume with the rolled-off one: volume 0.8, blend 0.5 and roll-off
  // 0.5 give 0.8 * (0.5 + 0.25) = 0.6.
  return v.volume * ((1.0f - v.spatialBlend) + v.spatialBlend * rolloff);
}

// Adds the voice to `out`; a null `out` only moves it forward in time.
void AudioMixer::RenderVoice(Voice& v, float* out, int frames, int sampleRate) {
  if (v.state != State::Playing && v.state != State::Scheduled) return;
  const AudioClip* clip = v.clip.get();
  const int clipFrames = clip ? clip->Frames() : 0;
  if (clipFrames == 0 || sampleRate <= 0) {
    // Nothing to hear: a start ends at once, as an empty clip would.
    v.state = State::Stopped;
    v.cursor = 0.0;
    return;
  }

  int first = 0;
  if (v.state == State::Scheduled) {
    // Whole frames: a delay summed from block lengths must not lose a frame to rounding.
    const double waitFrames = std::round(v.delay * sampleRate);
    // At 48000 Hz a delay of 0.01 s is 480 frames: a block of 256 passes in silence, and the next
    // one starts the clip at its frame 224.
    if (waitFrames >= frames) {
      v.delay -= static_cast<double>(frames) / sampleRate;
      return;
    }
    first = static_cast<int>(waitFrames);
    v.delay = 0.0;
    v.state = State::Playing;
  }

  // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves by 0.5 in 44100 Hz output.
  const double step = static_cast<double>(v.pitch) * clip->sampleRate / sampleRate;
  const double end = clipFrames;

  const float fadeStep = FadeStep(sampleRate);
  if (!out) {
    v.cursor += step * (frames - first);
    v.fadeIn = std::min(1.0f, v.fadeIn + fadeStep * static_cast<float>(frames - first));
  } else {
    // Taken once per block, so a change of volume or position is heard from the next block on.
    const float gain = Gain(v);
    for (int i = first; i < frames; ++i) {
      if (v.cursor >= end) {
        if (!v.loop) break;
        // The remainder is kept so that loops do not drift: 100.5 in a clip of 100 frames goes on
        // at 0.5.
        v.cursor = std::fmod(v.cursor, end);
      }
      if (v.fadeIn < 1.0f) v.fadeIn = std::min(1.0f, v.fadeIn + fadeStep);
      float left, right;
      ReadFrame(*clip, v.cursor, v.loop, left, right);
      out[2 * i] += left * gain * v.fadeIn;
      out[2 * i + 1] += right * gain * v.fadeIn;
      v.cursor += step;
    }
  }

  // The cursor may have run past the end on the last frame, or far past it in the silent path, so
  // it is settled here before anyone reads it.
  if (v.cursor >= end) {
    if (v.loop) {
      v.cursor = std::fmod(v.cursor, end);
    } else {
      v.state = State::Stopped;
      v.cursor = 0.0;
    }
  }
}

// Returns false once the tail has faded out or its clip has ended, and the caller then drops it.
bool AudioMixer::RenderTail(Tail& t, float* out, int frames, int sampleRate) {
  const AudioClip* clip = t.clip.get();
  const int clipFrames = clip ? clip->Frames() : 0;
  if (clipFrames == 0 || sampleRate <= 0) return false;
  const double step = static_cast<double>(t.pitch) * clip->sampleRate / sampleRate;
  const double end = clipFrames;
  const float fadeStep = FadeStep(sampleRate);
  if (!out) {
    t.level -= fadeStep * static_cast<float>(frames);
    t.cursor += step * frames;
    if (t.loop) t.cursor = std::fmod(t.cursor, end);
    return t.level > 0.0f && t.cursor < end;
  }
  for (int i = 0; i < frames; ++i) {
    t.level -= fadeStep;
    if (t.level <= 0.0f) return false;
    if (t.cursor >= end) {
      if (!t.loop) return false;
      t.cursor = std::fmod(t.cursor, end);
    }
    float left, right;
    ReadFrame(*clip, t.cursor, t.loop, left, right);
    out[2 * i] += left * t.gain * t.level;
    out[2 * i + 1] += right * t.gain * t.level;
    t.cursor += step;
  }
  return true;
}

void AudioMixer::Mix(float* stereoOut, int frames, int sampleRate) {
  if (!stereoOut || frames <= 0) return;
  std::fill(stereoOut, stereoOut + 2 * static_cast<std::size_t>(frames), 0.0f);
  for (Voice& v : _voices)
    if (v.inUse) RenderVoice(v, stereoOut, frames, sampleRate);
  // remove_if applies its test exactly once to each tail, so rendering inside the test adds each
  // tail once per block.
  _tails.erase(
      std::remove_if(_tails.begin(), _tails.end(), [&](Tail& t) { return !RenderTail(t, stereoOut, frames, sampleRate); }),
      _tails.end());
  // Several loud voices at once clip rather than wrap around in the device's format.
  const float target = _muted ? 0.0f : 1.0f, step = FadeStep(sampleRate > 0 ? sampleRate : VIRTUAL_SAMPLE_RATE);
  for (int f = 0; f < frames; ++f) {
    // The min and max land exactly on the target, which ends the ramp.
    if (_outputLevel != target)
      _outputLevel = _outputLevel < target ? std::min(target, _outputLevel + step) : std::max(target, _outputLevel - step);
    for (int c = 0; c < 2; ++c) {
      float& sample = stereoOut[2 * f + c];
      // Limiting comes before the mute level so that a loud mix fades at once: a sum of 3.0 at
      // level 0.5 gives 0.5, where the other order would still give 1.
      sample = std::clamp(sample, -1.0f, 1.0f) * _outputLevel;
    }
  }
}

// Only the target changes here; voices keep running while muted, so unmuting picks them up where
// they would have been.
void AudioMixer::SetMuted(bool muted) {
  Guard g(*this);
  _muted = muted;
}

void AudioMixer::Advance(double seconds) {
  if (seconds <= 0.0) return;
  Guard g(*this);
  _virtualFrames += seconds * VIRTUAL_SAMPLE_RATE;
  // A huge step (a stalled debugger) only needs to end every one-shot clip.
  const double whole = std::min(std::floor(_virtualFrames), 1e9);
  // The fraction is carried over: a step worth 10.4 frames renders 10 and leaves 0.4 for the next
  // call, so short steps add up. The cap above also keeps the cast to int in range.
  _virtualFrames -= whole;
  const int frames = static_cast<int>(whole);
  if (frames <= 0) return;
  _outputLevel = _muted ? 0.0f : 1.0f;  // no one hears the fade of a run without a device
  for (Voice& v : _voices)
    if (v.inUse) RenderVoice(v, nullptr, frames, VIRTUAL_SAMPLE_RATE);
  _tails.erase(
      std::remove_if(_tails.begin(), _tails.end(), [&](Tail& t) { return !RenderTail(t, nullptr, frames, VIRTUAL_SAMPLE_RATE); }),
      _tails.end());
}

}  // namespace qb
