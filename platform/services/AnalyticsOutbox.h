// The event-analytics service of our own builds: each reported event is appended to a
// JSON-lines file (analytics.jsonl in the data folder), one {"event": NAME, "data":
// PAYLOAD} per line, as it is reported, so what the log calls sent is in the file even
// if the OS kills the game a moment later. The file is fsynced every BATCH_SIZE lines,
// when the game asks to send now, and at application quit.
//
// Each append is one write of whole lines. A write that fails or comes up short is cut
// back off the file and its events stay queued (at most MAX_PENDING; the oldest go
// first, counted in the log) for the next event or send. A torn last line left by a
// crash of an earlier run is removed before the first append, so every line of the file
// parses; since no line this outbox writes is longer than MAX_LINE_BYTES, a longer
// unfinished tail is not one of ours and is kept, the next line starting after it.
// The file starts afresh as "<file>.1" (replacing the older one) past SetMaxFileBytes.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/core/EngineModule.h"
#include "platform/services/AnalyticsService.h"

namespace qb {

class DebugLog;

class AnalyticsOutbox : public AnalyticsService, public EngineModule {
 public:
  static constexpr std::size_t BATCH_SIZE = 20;
  static constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;
  static constexpr std::size_t MAX_PENDING = 1000;
  static constexpr const char* FILE_NAME = "analytics.jsonl";

  AnalyticsOutbox(std::string path, DebugLog* log);
  ~AnalyticsOutbox() override;
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  void ReportEvent(const std::string& eventName, const std::string& jsonData) override;
  void SendEventsBuffer() override;
  void OnQuit(Engine& engine) override;

  // 0 keeps the file growing.
  void SetMaxFileBytes(std::size_t bytes) { _maxFileBytes = bytes; }
  std::size_t PendingCount() const { return _pending.size(); }
  std::size_t DroppedCount() const { return _droppedTotal; }
  const std::string& Path() const { return _path; }

 private:
  // Appends every pending line, fsyncing when `sync` or a batch is due; returns false
  // (keeping them) when the file refuses.
  bool Flush(bool sync);
  bool RepairTornTail(int fd);
  int OpenFile();
  // Logs a problem once until things work again.
  void Problem(const std::string& what);

  std::string _path;
  DebugLog* _log;
  std::deque<std::string> _pending;  // finished lines, each ending in '\n'
  std::size_t _maxFileBytes = 0;
  std::size_t _unsynced = 0;  // lines written since the last fsync
  std::size_t _dropped = 0;   // dropped since the last report
  std::size_t _droppedTotal = 0;
  bool _tailChecked = false;
  bool _blockedReported = false;  // the older name was taken (said once)
  bool _newlineFirst = false;     // a foreign tail was kept: start our next line after it
  std::string _lastProblem;
};

}  // namespace qb
