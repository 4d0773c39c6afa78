// Builds the Ads part of the game scene (owned by the ads subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildAds(SceneBuild&) {}

}  // namespace qb
