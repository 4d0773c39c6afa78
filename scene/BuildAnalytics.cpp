// Builds the Analytics part of the game scene (owned by the analytics subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildAnalytics(SceneBuild&) {}

}  // namespace qb
