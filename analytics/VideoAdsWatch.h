// The payload of "video_ads_watch", sent when a shown ad closes, with the result
// "clicked" if the player clicked the ad, else "watched". A type of its own so that each
// event has its own record.
#pragma once

#include "analytics/VideoAdEvent.h"

namespace qb {

class VideoAdsWatch : public VideoAdEvent {
 public:
  using VideoAdEvent::VideoAdEvent;
};

}  // namespace qb
