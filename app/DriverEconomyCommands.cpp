// Driver commands, tap targets and dump keys of the economy subsystem.
#include "app/Driver.h"

namespace qb {

void RegisterEconomyCommands(Driver&) {}

}  // namespace qb
