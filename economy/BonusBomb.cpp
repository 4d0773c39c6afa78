#include "economy/BonusBomb.h"

#include "level/QuorbleManager.h"

namespace qb {

void BonusBomb::Activate() {
  if (_manager) _manager->ExplodeWrongLetters();
}

}  // namespace qb
