/*
 * Play steps a shared index through the list and activates that effect's node; Stop acts on the
 * same index.
 */
#include "ui/ParticleManager.h"

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "platform/core/Node.h"
#include "platform/render/ParticleSystem.h"

namespace qb {

void ParticleManager::Play() {
  PlayerSettings* settings = Player::Singletone ? Player::Singletone->Settings() : nullptr;
  if (!settings || !settings->SfxValue() || particles.empty()) return;
  // Advances before playing: with three effects the order from the initial 0 is 1, 2, 0.
  ++currentIndexPartilce;
  if (currentIndexPartilce >= static_cast<int>(particles.size())) currentIndexPartilce = 0;
  if (ParticleSystem* effect = particles[static_cast<std::size_t>(currentIndexPartilce)]) effect->GetNode().SetActive(true);
}

void ParticleManager::Stop() {
  // Also covers an empty list, where index 0 is already out of range.
  if (currentIndexPartilce < 0 || currentIndexPartilce >= static_cast<int>(particles.size())) return;
  if (ParticleSystem* effect = particles[static_cast<std::size_t>(currentIndexPartilce)]) {
    effect->Stop();
    effect->GetNode().SetActive(false);
  }
}

}  // namespace qb
