// Placeholder with the interface the level controller calls; its subsystem fills it in.
#pragma once

#include "sound/SoundType.h"
#include "platform/core/Component.h"

namespace qb {

class SoundManager : public Component {
 public:
  static SoundManager* Instance;
  void Init();
  void Play(SoundType type, float delay = 0.0f);
};

}  // namespace qb
