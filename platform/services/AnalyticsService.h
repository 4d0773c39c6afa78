// The event-analytics service: events are reported by name with a JSON payload and kept
// in a buffer until the service sends them, at the latest when asked to send now.
#pragma once

#include <cstddef>
#include <string>

#include "platform/services/Browser.h"

namespace qb {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void ReportEvent(const std::string& eventName, const std::string& jsonData) = 0;
  virtual void SendEventsBuffer() = 0;

  static constexpr std::size_t MAX_ENDPOINT_LENGTH = 2048;
  // An address events may be delivered to: a web address (Browser::IsWebAddress) of at
  // most MAX_ENDPOINT_LENGTH characters with no user name or password in it, which
  // would be handed to every player's browser.
  static bool IsEndpoint(const std::string& url) {
    if (url.size() > MAX_ENDPOINT_LENGTH || !Browser::IsWebAddress(url)) return false;
    const std::size_t host = url.find("://") + 3;
    const std::size_t end = url.find_first_of("/?#", host);
    return url.substr(host, end == std::string::npos ? std::string::npos : end - host).find('@') == std::string::npos;
  }
};

}  // namespace qb
