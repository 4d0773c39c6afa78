#include "ui/ParticleManager.h"

namespace qb {

void ParticleManager::Stop() { }

}  // namespace qb
