// Builds the Economy part of the game scene (owned by the economy subsystem).
#include "scene/SceneBuild.h"

namespace qb {

void BuildEconomy(SceneBuild&) {}

}  // namespace qb
