/*
 * Each typed sender fills a record, turns it into JSON and passes it to SendAnalyticsEvent, the
 * single place where the network check, the logging and the delivery happen.
 */
#include "analytics/MetricaManager.h"

#include "analytics/LevelFinishEvent.h"
#include "analytics/LevelStartEvent.h"
#include "analytics/RecordJson.h"
#include "analytics/VideoAdStarted.h"
#include "analytics/VideoAdsAvailable.h"
#include "analytics/VideoAdsWatch.h"
#include "common/ProjectMetaData.h"
#include "platform/core/DebugLog.h"
#include "platform/services/AnalyticsService.h"

namespace qb {

// Null until Bind, so an event sent earlier is neither logged nor reported.
AnalyticsService* MetricaManager::_service = nullptr;
DebugLog* MetricaManager::_log = nullptr;

// The pointers are kept as given, so both objects must outlive the sending of events; a null one
// turns its part off.
void MetricaManager::Bind(AnalyticsService* service, DebugLog* log) {
  _service = service;
  _log = log;
}

void MetricaManager::SendAnalyticsEvent(const std::string& _eventName, const std::string& _eventData, bool _sendImmediately) {
  if (!ProjectMetaData::HasInternet()) return;
  // The log is tested apart from the service, so an event still shows up there when no service is
  // bound.
  if (_log) _log->Write("[Game Analytics] " + _eventName + ": " + _eventData);
  if (!_service) return;
  _service->ReportEvent(_eventName, _eventData);
  if (_sendImmediately) _service->SendEventsBuffer();
}

void MetricaManager::SendLevelStartEvent(const LevelStartEvent& _event) {
  SendAnalyticsEvent("level_start", RecordJson::ToJson(_event), true);
}

void MetricaManager::SendLevelFinishEvent(const LevelFinishEvent& _event) {
  SendAnalyticsEvent("level_finish", RecordJson::ToJson(_event), true);
}

void MetricaManager::SendVideoAvailableEvent(const std::string& type, const std::string& reason, const std::string& result) {
  // The network state is read here for the payload and again in SendAnalyticsEvent to decide on
  // sending, so a record built offline is normally dropped.
  VideoAdsAvailable record(type, reason, result, ProjectMetaData::HasInternet());
  SendAnalyticsEvent("video_ads_available", RecordJson::ToJson(record), false);
}

void MetricaManager::SendVideoStartedEvent(const std::string& type, const std::string& reason, const std::string& result) {
  VideoAdStarted record(type, reason, result, ProjectMetaData::HasInternet());
  SendAnalyticsEvent("video_ads_started", RecordJson::ToJson(record), false);
}

void MetricaManager::SendVideoWatchEvent(const std::string& type, const std::string& reason, const std::string& result) {
  VideoAdsWatch record(type, reason, result, ProjectMetaData::HasInternet());
  SendAnalyticsEvent("video_ads_watch", RecordJson::ToJson(record), false);
}

}  // namespace qb
