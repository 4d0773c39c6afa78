// Hands the level controller its collaborators once every part of the scene exists.
#include "scene/SceneBuild.h"

namespace qb {

void WireLevel(SceneBuild&) {}

}  // namespace qb
