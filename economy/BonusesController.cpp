#include "economy/BonusesController.h"

namespace qb {

void BonusesController::RechargeBonuses() { }

}  // namespace qb
