// The event-analytics service: events are reported by name with a JSON payload and kept
// in a buffer until the service sends them, at the latest when asked to send now.
#pragma once

#include <string>

namespace qb {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void ReportEvent(const std::string& eventName, const std::string& jsonData) = 0;
  virtual void SendEventsBuffer() = 0;
};

}  // namespace qb
