#include "hammer/PlayerCameraMovement.h"

namespace qb {



}  // namespace qb
