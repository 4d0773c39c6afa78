#include "tutorial/TutorialController.h"

namespace qb {

void TutorialController::Init() { }

}  // namespace qb
