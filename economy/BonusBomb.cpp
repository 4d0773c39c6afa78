#include "economy/BonusBomb.h"

#include "common/LevelFlow.h"
#include "platform/core/Require.h"

namespace qb {

// While an answer is judged the hint could change nothing; the tap must cost nothing.
bool BonusBomb::CanActivate() const {
  QB_REQUIRE(_manager, "BonusBomb._manager set by the scene builder");
  return !_manager->LockClickButtons();
}

void BonusBomb::Activate() {
  QB_REQUIRE(_manager, "BonusBomb._manager set by the scene builder");
  _manager->ExplodeWrongLetters();
}

}  // namespace qb
