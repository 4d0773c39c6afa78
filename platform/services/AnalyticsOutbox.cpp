#include "platform/services/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/DebugLog.h"
#include "platform/core/WritableFile.h"

namespace qb {

namespace {

// The lines a file holds, read through its descriptor (for the count of dropped events).
std::size_t CountLines(int fd) {
  std::size_t lines = 0;
  char buf[8192];
  off_t at = 0;
  for (ssize_t n; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n)
    lines += static_cast<std::size_t>(std::count(buf, buf + n, '\n'));
  return lines;
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(std::string path, DebugLog* log) : _path(std::move(path)), _log(log) {}

// Events still waiting when the service goes away (a run that ended without the quit
// notification but with an orderly shutdown) are not thrown away. The log may already
// be gone by then, so this last attempt is silent.
AnalyticsOutbox::~AnalyticsOutbox() {
  _log = nullptr;
  Flush(true);
}

void AnalyticsOutbox::ReportEvent(const std::string& eventName, const std::string& jsonData) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = eventName;
  // The payload is kept as JSON, not as a string of JSON, so readers look keys up
  // directly. A payload that is not JSON is still kept, as a string.
  nlohmann::ordered_json data = nlohmann::ordered_json::parse(jsonData, nullptr, false);
  if (data.is_discarded()) data = jsonData;
  line["data"] = std::move(data);
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (text.size() > MAX_LINE_BYTES) {
    // Longer lines would defeat the torn-tail repair's bound; the event itself still counts.
    nlohmann::ordered_json shortLine = nlohmann::ordered_json::object();
    shortLine["event"] = eventName.substr(0, 200);
    shortLine["data"] = {{"droppedBytes", text.size()}};
    Problem("event '" + ClipForLog(eventName) + "' of " + std::to_string(text.size()) + " bytes is longer than a line may be (" +
            std::to_string(MAX_LINE_BYTES) + "); kept its name only");
    text = shortLine.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  }
  _pending.push_back(std::move(text));
  if (_pending.size() > MAX_PENDING) {
    _pending.pop_front();
    ++_dropped;
    ++_droppedTotal;
  }
  Flush(false);
}

void AnalyticsOutbox::SendEventsBuffer() { Flush(true); }

void AnalyticsOutbox::OnQuit(Engine&) {
  Flush(true);
  if (_dropped && _log)
    _log->Write("[Analytics outbox] " + _path + ": " + std::to_string(_dropped) + " oldest events were dropped and " +
                std::to_string(_pending.size()) + " are still not written, as the file could not be written");
}

void AnalyticsOutbox::Problem(const std::string& what) {
  if (what == _lastProblem) return;
  _lastProblem = what;
  if (_log) _log->Write("[Analytics outbox] " + _path + ": " + what);
}

bool AnalyticsOutbox::RepairTornTail(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  if (st.st_size == 0) return true;
  // A line this outbox cut short is shorter than MAX_LINE_BYTES, so its start is within
  // that many bytes of the end; nothing further back is ever cut.
  const off_t size = st.st_size;
  const off_t window = std::min<off_t>(size, static_cast<off_t>(MAX_LINE_BYTES));
  std::vector<char> buf(static_cast<std::size_t>(window));
  ssize_t n = pread(fd, buf.data(), buf.size(), size - window);
  if (n != window) return false;
  off_t keep = -1;
  for (off_t i = window - 1; i >= 0; --i)
    if (buf[static_cast<std::size_t>(i)] == '\n') {
      keep = size - window + i + 1;
      break;
    }
  if (keep == size) return true;
  if (keep < 0 && size >= static_cast<off_t>(MAX_LINE_BYTES)) {
    _newlineFirst = true;
    Problem("its last " + std::to_string(MAX_LINE_BYTES) + " bytes hold no line end, so they are no line of ours; kept them, " +
            "and the next event starts on a line of its own");
    return true;
  }
  if (keep < 0) keep = 0;
  if (ftruncate(fd, keep) != 0) return false;
  if (_log)
    _log->Write("[Analytics outbox] " + _path + ": removed " + std::to_string(size - keep) +
                " bytes of a line cut short by an earlier run");
  return true;
}

int AnalyticsOutbox::OpenFile() {
  Result<int> fd = OpenWritableFile(_path, O_RDWR | O_CREAT | O_APPEND);
  if (!fd) {
    Problem("cannot open for appending: " + fd.Error() + "; events are kept for the next send (at most " +
            std::to_string(MAX_PENDING) + ")");
    return -1;
  }
  return *fd;
}

bool AnalyticsOutbox::Flush(bool sync) {
  if (_pending.empty() && (!sync || _unsynced == 0)) return true;
  int fd = OpenFile();
  if (fd < 0) return false;
  if (!_tailChecked) {
    if (!RepairTornTail(fd)) {
      // Appending after a torn line would glue our first line to it.
      Problem(std::string("cannot check the end of the file: ") + std::strerror(errno) + "; events are kept for the next send");
      close(fd);
      return false;
    }
    _tailChecked = true;
  }
  std::string batch = _newlineFirst ? "\n" : "";
  for (const std::string& line : _pending) batch += line;

  struct stat before {};
  bool sized = fstat(fd, &before) == 0;
  if (sized && _maxFileBytes != 0 && before.st_size > 0 &&
      static_cast<std::size_t>(before.st_size) + batch.size() > _maxFileBytes) {
    // The full file keeps its lines as they are; the next ones start a new file.
    const std::string older = _path + ".1";
    const bool synced = fsync(fd) == 0;
    if (synced && std::rename(_path.c_str(), older.c_str()) == 0) {
      close(fd);
      _unsynced = 0;
      _newlineFirst = false;
      batch.clear();
      for (const std::string& line : _pending) batch += line;
      fd = OpenFile();
      if (fd < 0) return false;
      sized = fstat(fd, &before) == 0;
    } else if (synced) {
      // The older name is taken by something that cannot be replaced (a folder, say):
      // the limit still holds, by starting this file afresh; its events are the oldest.
      const int why = errno;
      const std::size_t lines = CountLines(fd);
      if (ftruncate(fd, 0) == 0) {
        if (!_blockedReported && _log)
          _log->Write("[Analytics outbox] cannot move " + _path + " to " + older + " (" + std::strerror(why) +
                      "); starting it afresh at each limit of " + std::to_string(_maxFileBytes) +
                      " bytes instead, dropping its " + std::to_string(lines) + " oldest events");
        _blockedReported = true;
        _droppedTotal += lines;
        _unsynced = 0;
        _newlineFirst = false;
        batch.clear();
        for (const std::string& line : _pending) batch += line;
        sized = fstat(fd, &before) == 0;
      }
    }
  }
  if (_maxFileBytes != 0 && batch.size() > _maxFileBytes && _pending.size() > 1) {
    // Events that queued up while the file could not be written (a full disk) must not
    // take one batch past the limit: the oldest of them go, and are counted.
    std::size_t keep = batch.size();
    while (_pending.size() > 1 && keep > _maxFileBytes) {
      keep -= _pending.front().size();
      _pending.pop_front();
      ++_dropped;
      ++_droppedTotal;
    }
    batch = _newlineFirst ? "\n" : "";
    for (const std::string& line : _pending) batch += line;
  }

  std::size_t written = 0;
  int error = 0;
  while (written < batch.size()) {
    ssize_t n = write(fd, batch.data() + written, batch.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  const bool syncNow = sync || _unsynced + _pending.size() >= BATCH_SIZE;
  if (written == batch.size() && syncNow && fsync(fd) != 0) error = errno;
  if (written < batch.size() || error != 0) {
    // Take back what did reach the file, so it holds no half line and no line twice.
    if (sized && written > 0 && ftruncate(fd, before.st_size) != 0)
      Problem(std::string("cannot remove a partly written batch: ") + std::strerror(errno));
    close(fd);
    Problem("cannot append: " + DescribeFileError(error ? error : EIO, _path) + "; events are kept for the next send (at most " +
            std::to_string(MAX_PENDING) + ")");
    return false;
  }
  close(fd);
  _unsynced = syncNow ? 0 : _unsynced + _pending.size();
  _pending.clear();
  _newlineFirst = false;
  _lastProblem.clear();
  if (_dropped && _log) {
    _log->Write("[Analytics outbox] " + _path + ": wrote again after " + std::to_string(_dropped) +
                " oldest events were dropped while the file could not be written");
  }
  _dropped = 0;
  return true;
}

}  // namespace qb
