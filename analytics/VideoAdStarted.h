// The payload of "video_ads_started", sent right after an ad was asked to show, with the
// result "start". A type of its own so that each event has its own record.
#pragma once

#include "analytics/VideoAdEvent.h"

namespace qb {

class VideoAdStarted : public VideoAdEvent {
 public:
  using VideoAdEvent::VideoAdEvent;
};

}  // namespace qb
