// Builds the World part of the game scene (owned by the level subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildWorld(SceneBuild&) {}

}  // namespace qb
