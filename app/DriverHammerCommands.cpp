// Driver commands, tap targets and dump keys of the hammer subsystem.
#include "app/Driver.h"

namespace qb {

void RegisterHammerCommands(Driver&) {}

}  // namespace qb
