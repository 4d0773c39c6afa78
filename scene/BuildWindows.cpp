// Builds the Windows part of the game scene (owned by the ui subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildWindows(SceneBuild&) {}

}  // namespace qb
