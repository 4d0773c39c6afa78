// The payload shared by the three video-ad events: which kind of ad, for which placement,
// what happened, and whether the device had a network.
#pragma once

#include <string>
#include <utility>

namespace qb {

class VideoAdEvent {
 public:
  VideoAdEvent(std::string ad_type, std::string placement, std::string result, bool connection)
      : ad_type(std::move(ad_type)), placement(std::move(placement)), result(std::move(result)), connection(connection) {}
  virtual ~VideoAdEvent() = default;

  std::string ad_type;    // "rewarded" or "interstitial"
  std::string placement;  // the ad reason of the request
  std::string result;
  bool connection;
};

}  // namespace qb
