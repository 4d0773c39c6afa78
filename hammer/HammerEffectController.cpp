#include "hammer/HammerEffectController.h"

namespace qb {

void HammerEffectController::Init() { }
void HammerEffectController::ResetLookPoint() { }

}  // namespace qb
