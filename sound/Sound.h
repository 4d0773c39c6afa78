// One authored sound of a list: which type it answers to, its clip and how to play it.
// `source` is filled by the sound manager's Init with the audio source made for it.
#pragma once

#include <memory>

#include "common/SoundType.h"
#include "platform/audio/AudioClip.h"

namespace qb {

class AudioSource;

struct Sound {
  SoundType soundType = SoundType::None;
  std::shared_ptr<const AudioClip> clip;
  float volume = 0.38f;
  float pitch = 1.0f;
  bool isLoop = false;
  bool hasCooldown = false;
  AudioSource* source = nullptr;
};

}  // namespace qb
