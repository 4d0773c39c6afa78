// An analytics service for tests: keeps every reported event and counts the sends.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsService.h"

namespace qb::test {

class RecordingAnalytics : public AnalyticsService {
 public:
  struct Entry {
    std::string name;
    std::string json;
    int sendsBefore;  // how many sends had happened when it was reported
    nlohmann::json Data() const { return nlohmann::json::parse(json); }
  };
  void ReportEvent(const std::string& eventName, const std::string& jsonData) override {
    events.push_back({eventName, jsonData, sends});
  }
  void SendEventsBuffer() override { ++sends; }

  // "name:result" of each video event, or the name alone for the others.
  std::vector<std::string> Summary() const {
    std::vector<std::string> out;
    for (const Entry& e : events) {
      nlohmann::json d = e.Data();
      out.push_back(d.contains("ad_type") ? e.name + ":" + d["ad_type"].get<std::string>() + ":" +
                                                d["placement"].get<std::string>() + ":" + d["result"].get<std::string>()
                                          : e.name);
    }
    return out;
  }

  std::vector<Entry> events;
  int sends = 0;
};

}  // namespace qb::test
