#include "economy/BonusView.h"

namespace qb {

void BonusView::Init() { }

}  // namespace qb
