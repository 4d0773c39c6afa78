// Sound output in the browser: the game's software mixer runs on the page's thread (so
// it needs no lock) and posts short blocks of stereo float frames to an AudioWorklet,
// which plays them on the browser's audio thread. The worklet asks for frames whenever
// its queue falls under 150 ms, and the page answers from its message handler, between
// the game's frames; so a frame of the game that runs long (a level being built) does
// not starve the output. Each frame of the game tops the queue up as well, reckoned on
// the audio clock, for a page so busy that the browser puts its frames before the
// worklet's requests. A page that still falls short gets a longer queue (up to a
// second), and a calm one a shorter one again. The worklet counts any frames it had to
// fill with silence; the longest such run is the page's audio gap (Module.qbAudio.stats()).
//
// Browsers start audio suspended until the player touches the page; the context is
// resumed on each touch end, pointer up, click or key press until it runs. While the
// page is hidden it is suspended, and resumed when the page returns.
//
// While the context is not running (before the first touch, or refused, or while the
// worklet's module is still loading), the mixer is advanced on the frame's time
// instead, so a sound still lasts its clip's length and nothing queues up to burst out
// at the first touch. Opening is best effort: without Web Audio or AudioWorklet the
// game stays silent and goes on.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace qb {

class AudioMixer;

class WebAudio {
 public:
  WebAudio() = default;
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Good when the page plays the mixer (perhaps not yet resumed); else the reason the
  // game stays silent.
  Result<void> Open(AudioMixer& mixer);
  void Close();
  bool IsOpen() const { return _open; }
  bool Running() const;
  int SampleRate() const { return _sampleRate; }
  // Once a frame, with that frame's seconds: advances the mixer on that time while
  // nothing plays it, and tops the worklet's queue up while it plays.
  void Tick(double seconds);
  // The worklet's request: `frames` stereo frames mixed into the buffer returned.
  float* Pull(int frames);
  void PageHidden();
  void PageShown();

 private:
  AudioMixer* _mixer = nullptr;
  bool _open = false;
  int _sampleRate = 0;
  std::vector<float> _buffer;
};

}  // namespace qb
