/*
 * Feeds each frame's duration into the mixer as virtual time.
 */
#include "platform/audio/VirtualAudioDevice.h"

#include "platform/core/Engine.h"

namespace qb {

void VirtualAudioDevice::EndFrame(Engine& engine) { _mixer.Advance(engine.GetTime().deltaTime); }

}  // namespace qb
