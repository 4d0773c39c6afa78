// Builds the LevelUi part of the game scene (owned by the level subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildLevelUi(SceneBuild&) {}

}  // namespace qb
