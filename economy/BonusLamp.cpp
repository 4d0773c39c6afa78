#include "economy/BonusLamp.h"

#include "common/LevelFlow.h"
#include "platform/core/Require.h"

namespace qb {

// While an answer is judged the hint could change nothing; the tap must cost nothing.
bool BonusLamp::CanActivate() const {
  QB_REQUIRE(_manager, "BonusLamp._manager set by the scene builder");
  return !_manager->LockClickButtons();
}

void BonusLamp::Activate() {
  QB_REQUIRE(_manager, "BonusLamp._manager set by the scene builder");
  _manager->FrozenRandomLetter();
}

}  // namespace qb
