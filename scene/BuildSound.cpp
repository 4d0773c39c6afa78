// Builds the sound part of the game scene: the sound manager with its list from the
// content (the level controller calls its Init), and the listener on the camera so
// positional sound is heard from where the player looks.
#include "platform/audio/AudioListener.h"
#include "platform/core/Node.h"
#include "scene/SceneBuild.h"
#include "sound/SoundManager.h"

namespace qb {

void BuildSound(SceneBuild& b) {
  Node& node = b.world.CreateChild("SoundManager");
  auto& manager = node.AddComponent<SoundManager>();
  manager.sounds = b.content.sounds;
  b.refs.soundManager = &manager;
  if (b.refs.camera) b.refs.camera->AddComponent<AudioListener>();
}

}  // namespace qb
