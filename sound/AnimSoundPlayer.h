// Plays sounds named by the animation events of its node ("Play" with the sound type as
// the int parameter), from its own list. Each play gets a fresh audio source, removed
// once it falls silent, so animation sounds can overlap. Gated by the player's
// sound-effects switch (the sound manager's own sounds are not).
#pragma once

#include <vector>

#include "common/SoundType.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Component.h"
#include "sound/Sound.h"

namespace qb {

class AudioSource;

class AnimSoundPlayer : public Component, public AnimationEventReceiver {
 public:
  std::vector<Sound> sounds;  // authored; `source` is not used

  void Play(SoundType type);
  void OnAnimationEvent(const AnimationEvent& e) override;

 private:
  Routine waitUntilStop(AudioSource* source);
};

}  // namespace qb
