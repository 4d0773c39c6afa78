/*
 * Connects the mixer to an SDL playback device. Open starts the audio subsystem, opens a device,
 * gives the mixer that device's lock and unpauses the device last, so the rate and the hooks are
 * in place before SDL asks for sound. Callback then has the mixer fill each buffer. Close checks
 * what Open got as far as setting up, so it can be repeated.
 */
#include "platform/backend/desktop/DesktopAudio.h"

#include <cstring>

#include <SDL.h>

#include "platform/audio/AudioMixer.h"

namespace qb {

DesktopAudio::~DesktopAudio() { Close(); }

Result<void> DesktopAudio::Open(AudioMixer& mixer) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return Fail(std::string("no audio driver: ") + SDL_GetError());
  }
  _subsystem = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &DesktopAudio::Callback;
  want.userdata = this;
  _mixer = &mixer;
  // SDL converts to whatever the device takes; the mixer always sees 2 x float.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    std::string why = std::string("no audio device: ") + SDL_GetError();
    _mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
    return Fail(why);
  }
  _sampleRate = have.freq;
  SDL_AudioDeviceID device = _device;
  // The mixer's main-thread calls take the same lock SDL holds around the callback.
  mixer.SetLockHooks([device] { SDL_LockAudioDevice(device); }, [device] { SDL_UnlockAudioDevice(device); });
  SDL_PauseAudioDevice(_device, 0);
  return {};
}

// The hooks hold the device's id, so they are taken off the mixer once the device is gone. The
// mixer must therefore still exist here.
void DesktopAudio::Close() {
  if (_device) {
    SDL_CloseAudioDevice(_device);  // waits for a callback in progress
    _device = 0;
  }
  if (_mixer) {
    _mixer->SetLockHooks(nullptr, nullptr);
    _mixer = nullptr;
  }
  if (_subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
  }
}

void DesktopAudio::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* audio = static_cast<DesktopAudio*>(self);
  // A frame is two floats, so 8192 bytes are 1024 frames.
  int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (!audio->_mixer) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  audio->_mixer->Mix(reinterpret_cast<float*>(stream), frames, audio->_sampleRate);
}

}  // namespace qb
