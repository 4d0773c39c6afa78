// The payload of "video_ads_available", sent for every ad request with the result
// "success" when an ad is shown and "not_available" when none can be. A type of its own
// so that each event has its own record.
#pragma once

#include "analytics/VideoAdEvent.h"

namespace qb {

class VideoAdsAvailable : public VideoAdEvent {
 public:
  using VideoAdEvent::VideoAdEvent;
};

}  // namespace qb
