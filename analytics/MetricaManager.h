// The one way the game reports analytics events: builds each event's payload and hands
// it to the analytics service, but only while the device has a network (an event built
// offline is dropped, never queued). Level events are flushed at once; the video-ad
// events ride along with the next flush. The scene builder binds the service and the
// debug log once.
#pragma once

#include <string>

namespace qb {

class AnalyticsService;
class DebugLog;
class LevelStartEvent;
class LevelFinishEvent;

class MetricaManager {
 public:
  static void Bind(AnalyticsService* service, DebugLog* log);

  static void SendAnalyticsEvent(const std::string& _eventName, const std::string& _eventData, bool _sendImmediately);
  static void SendLevelStartEvent(const LevelStartEvent& _event);
  static void SendLevelFinishEvent(const LevelFinishEvent& _event);
  static void SendVideoAvailableEvent(const std::string& type, const std::string& reason, const std::string& result);
  static void SendVideoStartedEvent(const std::string& type, const std::string& reason, const std::string& result);
  static void SendVideoWatchEvent(const std::string& type, const std::string& reason, const std::string& result);

 private:
  static AnalyticsService* _service;
  static DebugLog* _log;
};

}  // namespace qb
