// Driver commands, tap targets and dump keys of the sound subsystem.
#include "app/Driver.h"

namespace qb {

void RegisterSoundCommands(Driver&) {}

}  // namespace qb
