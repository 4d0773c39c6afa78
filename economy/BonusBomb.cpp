#include "economy/BonusBomb.h"

#include "level/QuorbleManager.h"

namespace qb {

// While an answer is judged the hint could change nothing; the tap must cost nothing.
bool BonusBomb::CanActivate() const { return !_manager || !_manager->LockClickButtons(); }

void BonusBomb::Activate() {
  if (_manager) _manager->ExplodeWrongLetters();
}

}  // namespace qb
