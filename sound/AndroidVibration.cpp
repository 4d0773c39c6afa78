#include "sound/AndroidVibration.h"

namespace qb {

void AndroidVibration::Vibrate(std::int64_t) {}

}  // namespace qb
