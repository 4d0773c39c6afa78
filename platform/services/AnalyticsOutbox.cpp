#include "platform/services/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/core/DebugLog.h"

namespace qb {

AnalyticsOutbox::AnalyticsOutbox(std::string path, DebugLog* log) : _path(std::move(path)), _log(log) {}

// Events still waiting when the service goes away (a run that ended without the quit
// notification but with an orderly shutdown) are not thrown away. The log may already
// be gone by then, so this last attempt is silent.
AnalyticsOutbox::~AnalyticsOutbox() {
  _log = nullptr;
  Flush();
}

void AnalyticsOutbox::ReportEvent(const std::string& eventName, const std::string& jsonData) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = eventName;
  // The payload is kept as JSON, not as a string of JSON, so readers look keys up
  // directly. A payload that is not JSON is still kept, as a string.
  nlohmann::ordered_json data = nlohmann::ordered_json::parse(jsonData, nullptr, false);
  if (data.is_discarded()) data = jsonData;
  line["data"] = std::move(data);
  _pending.push_back(line.dump() + "\n");
  if (_pending.size() >= BATCH_SIZE) Flush();
}

void AnalyticsOutbox::SendEventsBuffer() { Flush(); }

void AnalyticsOutbox::OnQuit(Engine&) { Flush(); }

void AnalyticsOutbox::Problem(const std::string& what) {
  if (_log) _log->Write("[Analytics outbox] " + _path + ": " + what);
}

bool AnalyticsOutbox::RepairTornTail(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  if (st.st_size == 0) return true;
  // Find the end of the last whole line; anything after it is a line cut short by a
  // crash and can never parse.
  const off_t size = st.st_size;
  off_t keep = 0;
  char buf[4096];
  for (off_t end = size; end > 0 && keep == 0;) {
    off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
    ssize_t n = pread(fd, buf, static_cast<std::size_t>(end - start), start);
    if (n != end - start) return false;
    for (off_t i = n - 1; i >= 0; --i)
      if (buf[i] == '\n') {
        keep = start + i + 1;
        break;
      }
    end = start;
  }
  if (keep == size) return true;
  if (ftruncate(fd, keep) != 0) return false;
  Problem("removed " + std::to_string(size - keep) + " bytes of a line cut short by an earlier run");
  return true;
}

bool AnalyticsOutbox::Flush() {
  if (_pending.empty()) return true;
  int fd = open(_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Problem(std::string("cannot open for appending: ") + std::strerror(errno) + "; " +
            std::to_string(_pending.size()) + " events kept for the next send");
    return false;
  }
  if (!_tailChecked) {
    if (!RepairTornTail(fd)) {
      // Appending after a torn line would glue our first line to it.
      Problem(std::string("cannot check the end of the file: ") + std::strerror(errno) + "; " +
              std::to_string(_pending.size()) + " events kept for the next send");
      close(fd);
      return false;
    }
    _tailChecked = true;
  }
  std::string batch;
  for (const std::string& line : _pending) batch += line;

  struct stat before {};
  bool sized = fstat(fd, &before) == 0;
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
  if (written == batch.size() && fsync(fd) != 0) error = errno;
  if (written < batch.size() || error != 0) {
    // Take back what did reach the file, so it holds no half line and no line twice.
    if (sized && written > 0 && ftruncate(fd, before.st_size) != 0) {
      Problem(std::string("cannot remove a partly written batch: ") + std::strerror(errno));
    }
    close(fd);
    Problem(std::string("cannot append: ") + std::strerror(error ? error : EIO) + "; " +
            std::to_string(_pending.size()) + " events kept for the next send");
    return false;
  }
  close(fd);
  _pending.clear();
  return true;
}

}  // namespace qb
