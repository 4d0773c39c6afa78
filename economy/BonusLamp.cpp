#include "economy/BonusLamp.h"

#include "level/QuorbleManager.h"

namespace qb {

// While an answer is judged the hint could change nothing; the tap must cost nothing.
bool BonusLamp::CanActivate() const { return !_manager || !_manager->LockClickButtons(); }

void BonusLamp::Activate() {
  if (_manager) _manager->FrozenRandomLetter();
}

}  // namespace qb
