// Driver commands, tap targets and dump keys of the level subsystem.
#include "app/Driver.h"

namespace qb {

void RegisterLevelCommands(Driver&) {}

}  // namespace qb
