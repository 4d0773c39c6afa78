#include "deformation/TestDeform.h"

namespace qb {

void TestDeform::UpdateValues() { }
void TestDeform::PlayRevealEffect() { }

}  // namespace qb
