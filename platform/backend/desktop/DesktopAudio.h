// Sound output on the desktop: an SDL audio device whose callback pulls stereo float
// frames from the game's software mixer. Opening is best effort: with no sound card
// (or no driver) the game stays silent and goes on, with one log line saying so.
#pragma once

#include <cstdint>
#include <string>

namespace qb {

class AudioMixer;

class DesktopAudio {
 public:
  DesktopAudio() = default;
  ~DesktopAudio();
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  // True when a device plays the mixer; false (silent) with the reason in `why`.
  bool Open(AudioMixer& mixer, std::string& why);
  void Close();
  bool IsOpen() const { return _device != 0; }
  int SampleRate() const { return _sampleRate; }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  AudioMixer* _mixer = nullptr;
  std::uint32_t _device = 0;
  int _sampleRate = 0;
  bool _subsystem = false;
};

}  // namespace qb
