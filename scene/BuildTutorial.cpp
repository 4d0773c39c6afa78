// Builds the Tutorial part of the game scene (owned by the tutorial subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildTutorial(SceneBuild&) {}

}  // namespace qb
