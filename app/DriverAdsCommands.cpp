// Driver commands, tap targets and dump keys of the ads subsystem.
#include "app/Driver.h"

namespace qb {

void RegisterAdsCommands(Driver&) {}

}  // namespace qb
