// Builds the Hud part of the game scene (owned by the ui subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildHud(SceneBuild&) {}

}  // namespace qb
