// Builds the Hammer part of the game scene (owned by the hammer subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildHammer(SceneBuild&) {}

}  // namespace qb
