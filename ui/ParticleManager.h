// The celebration particles: a set of effects used in turn, each starting when its node
// is activated. They count as sound effects: with the sound switch off none plays.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace qb {

class ParticleSystem;

class ParticleManager : public Component {
 public:
  std::vector<ParticleSystem*> particles;  // authored

  // For authored hooks: starts the next effect.
  void Play();
  // Ends the effect used last and hides it.
  void Stop();

 private:
  int currentIndexPartilce = 0;
};

}  // namespace qb
