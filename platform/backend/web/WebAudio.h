// Sound output in the browser: a Web Audio context whose script processor pulls stereo
// float frames from the game's software mixer on the page's one thread (so the mixer
// needs no lock). Browsers start audio suspended until the player touches the page;
// the context is resumed on each touch end, pointer up, click or key press until it
// runs. While the page is hidden it is suspended, and resumed when the page returns.
//
// While the context is not running (before the first touch, or refused), the mixer is
// advanced on the frame's time instead, so a sound still lasts its clip's length and
// nothing queues up to burst out at the first touch. Opening is best effort: without
// Web Audio the game stays silent and goes on.
#pragma once

#include <string>
#include <vector>

namespace qb {

class AudioMixer;

class WebAudio {
 public:
  WebAudio() = default;
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // True when the page plays the mixer (perhaps not yet resumed); false (silent) with the
  // reason in `why`.
  bool Open(AudioMixer& mixer, std::string& why);
  void Close();
  bool IsOpen() const { return _open; }
  bool Running() const;
  int SampleRate() const { return _sampleRate; }
  // Once a frame, with that frame's seconds.
  void Tick(double seconds);
  void PageHidden();
  void PageShown();

  // The script processor's pull: fills the buffer with `frames` stereo frames.
  void Fill(int frames);
  float* Buffer() { return _buffer.data(); }

 private:
  AudioMixer* _mixer = nullptr;
  bool _open = false;
  int _sampleRate = 0;
  std::vector<float> _buffer;
};

}  // namespace qb
