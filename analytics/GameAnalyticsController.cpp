#include "analytics/GameAnalyticsController.h"

namespace qb {

void GameAnalyticsController::Init() { }

}  // namespace qb
