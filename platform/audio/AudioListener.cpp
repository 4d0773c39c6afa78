/*
 * Hands the node's world position to the mixer, or does nothing without a mixer.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace qb {

void AudioListener::Push() {
  if (AudioMixer* m = GetServices().audio) m->SetListenerPosition(GetNode().Position());
}

}  // namespace qb
