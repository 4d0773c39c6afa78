// The bottom banner: created and shown once the ad service is ready, then left on
// screen for the rest of the run.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class BannerController : public Component {
 public:
  void Init();
};

}  // namespace qb
