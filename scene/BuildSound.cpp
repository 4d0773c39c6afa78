// Builds the Sound part of the game scene (owned by the sound subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildSound(SceneBuild&) {}

}  // namespace qb
