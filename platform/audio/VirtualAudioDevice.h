// The audio "device" of a run without sound output (headless): after every frame it
// moves the mixer on by that frame's duration, so sources play silently on virtual
// time and a clip counts as playing for exactly its length.
#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineModule.h"

namespace qb {

class VirtualAudioDevice : public EngineModule {
 public:
  explicit VirtualAudioDevice(AudioMixer& mixer) : _mixer(mixer) {}
  void EndFrame(Engine& engine) override;

 private:
  AudioMixer& _mixer;
};

}  // namespace qb
