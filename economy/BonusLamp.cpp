#include "economy/BonusLamp.h"

#include "level/QuorbleManager.h"

namespace qb {

void BonusLamp::Activate() {
  if (_manager) _manager->FrozenRandomLetter();
}

}  // namespace qb
