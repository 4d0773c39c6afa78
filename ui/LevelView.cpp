#include "ui/LevelView.h"

namespace qb {

void LevelView::Init() { }

}  // namespace qb
