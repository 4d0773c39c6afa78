// Sound output on the desktop: an SDL audio device whose callback pulls stereo float
// frames from the game's software mixer. Opening is best effort: with no sound card
// (or no driver) the game stays silent and goes on, with one log line saying so.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Result.h"

namespace qb {

class AudioMixer;

class DesktopAudio {
 public:
  DesktopAudio() = default;
  ~DesktopAudio();
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  // Succeeds when a device plays the mixer; else the game stays silent, for this reason.
  Result<void> Open(AudioMixer& mixer);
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
