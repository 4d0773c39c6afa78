// The event-analytics service of our own builds: reported events wait in memory and are
// appended to a JSON-lines file (analytics.jsonl in the data folder), one
// {"event": NAME, "data": PAYLOAD} per line, when the game asks to send now, when
// BATCH_SIZE events wait, and at application quit.
//
// A batch goes to the file as one write of whole lines followed by fsync. A write that
// fails or comes up short is cut back off the file and the batch stays queued for the
// next send, and a torn last line left by a crash of an earlier run is removed before
// the first append, so every line of the file always parses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/services/AnalyticsService.h"

namespace qb {

class DebugLog;

class AnalyticsOutbox : public AnalyticsService, public EngineModule {
 public:
  static constexpr std::size_t BATCH_SIZE = 20;
  static constexpr const char* FILE_NAME = "analytics.jsonl";

  AnalyticsOutbox(std::string path, DebugLog* log);
  ~AnalyticsOutbox() override;
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  void ReportEvent(const std::string& eventName, const std::string& jsonData) override;
  void SendEventsBuffer() override;
  void OnQuit(Engine& engine) override;

  std::size_t PendingCount() const { return _pending.size(); }
  const std::string& Path() const { return _path; }

 private:
  // Appends every pending line; returns false (keeping them) when the file refuses.
  bool Flush();
  bool RepairTornTail(int fd);
  void Problem(const std::string& what);

  std::string _path;
  DebugLog* _log;
  std::vector<std::string> _pending;  // finished lines, each ending in '\n'
  bool _tailChecked = false;
};

}  // namespace qb
