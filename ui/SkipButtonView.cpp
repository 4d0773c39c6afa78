#include "ui/SkipButtonView.h"

namespace qb {

void SkipButtonView::Init() { }

}  // namespace qb
