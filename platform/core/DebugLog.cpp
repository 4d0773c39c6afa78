#include "platform/core/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/WritableFile.h"

namespace qb {

namespace {
// Tests read the tail; a long run must not grow without bound.
constexpr std::size_t MAX_LINES_IN_MEMORY = 20000;
}  // namespace

DebugLog::~DebugLog() {
  if (_file) std::fclose(_file);
}

bool DebugLog::OpenFile(const std::string& path, bool ownName) {
  if (_file) std::fclose(_file);
  _file = nullptr;
  _path = path;
  _ownName = ownName;
  _openError.clear();
  int fd = OpenWritableFile(path, O_WRONLY | O_APPEND | O_CREAT, _openError);
  if (fd < 0) return false;
  struct stat st {};
  _fileBytes = fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  _file = fdopen(fd, "a");
  if (!_file) {
    _openError = std::strerror(errno);
    close(fd);
    return false;
  }
  if (_fileBytes == 0 && !_ownName) {
    // An empty file holds nothing to lose: from now on it is the game's.
    std::fprintf(_file, "%s\n", OWN_MARK);
    std::fflush(_file);
    _fileBytes = std::strlen(OWN_MARK) + 1;
  }
  _startBytes = _ownName ? 0 : std::strlen(OWN_MARK) + 1;
  _owned = IsOwn(path);
  return true;
}

bool DebugLog::IsOwn(const std::string& path) const {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  if (_ownName) return true;
  std::FILE* f = std::fopen(path.c_str(), "re");
  if (!f) return false;
  const std::size_t markBytes = std::strlen(OWN_MARK);
  std::string first(markBytes + 1, '\0');
  const std::size_t n = std::fread(first.data(), 1, first.size(), f);
  std::fclose(f);
  return n == markBytes + 1 && first.compare(0, markBytes, OWN_MARK) == 0 && first[markBytes] == '\n';
}

void DebugLog::Notice(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  if (_file) {
    std::fprintf(_file, "%s\n", line.c_str());
    std::fflush(_file);
    _fileBytes += line.size() + 1;
  }
  if (_lines.size() >= MAX_LINES_IN_MEMORY) _lines.erase(_lines.begin(), _lines.begin() + MAX_LINES_IN_MEMORY / 2);
  _lines.push_back(line);
}

void DebugLog::StartAfresh() {
  std::fclose(_file);
  _file = nullptr;
  std::string why;
  int fd = OpenWritableFile(_path, O_WRONLY | O_TRUNC | O_APPEND, why);
  if (fd >= 0) _file = fdopen(fd, "a");
  if (!_file) {
    if (fd >= 0) close(fd);
    Notice("[Log] cannot start '" + _path + "' afresh: " + (why.empty() ? std::strerror(errno) : why));
    return;
  }
  _fileBytes = 0;
  if (!_ownName) {
    std::fprintf(_file, "%s\n", OWN_MARK);
    _fileBytes = std::strlen(OWN_MARK) + 1;
  }
}

void DebugLog::Rotate() {
  const std::string limit = std::to_string(_maxFileBytes) + " bytes";
  if (!_owned) {
    // Someone else's file: its lines stay as they are, and ours stop at the limit.
    std::fclose(_file);
    _file = nullptr;
    Notice("[Log] '" + _path + "' is not a log the game started, so it is not rotated; it has reached the log's limit of " +
           limit + " and no more lines go to it (name a new file with --log)");
    return;
  }
  const std::string older = _path + ".1";
  if (!IsOwn(older)) {
    StartAfresh();
    if (!_blockedReported) {
      _blockedReported = true;
      Notice("[Log] cannot keep the older log as '" + older + "': something the game did not write is there; starting '" + _path +
             "' afresh at each limit of " + limit + " instead");
    }
    return;
  }
  std::fclose(_file);
  _file = nullptr;
  if (std::rename(_path.c_str(), older.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::string ignored;
    int fd = OpenWritableFile(_path, O_WRONLY | O_APPEND, ignored);
    if (fd >= 0) _file = fdopen(fd, "a");
    if (!_file) return;
    StartAfresh();
    if (!_blockedReported) {
      _blockedReported = true;
      Notice("[Log] cannot move '" + _path + "' to '" + older + "' (" + why + "); starting it afresh at each limit of " + limit +
             " instead");
    }
    return;
  }
  OpenFile(_path, _ownName);
  if (!_file)
    std::fprintf(stderr, "[Log] cannot start a new '%s' after moving the old one to '%s': %s\n", _path.c_str(), older.c_str(),
                 _openError.c_str());
}

void DebugLog::Write(const std::string& text) {
  const std::string line = text.size() > MAX_LINE_BYTES ? text.substr(0, MAX_LINE_BYTES) + "... (" +
                                                              std::to_string(text.size() - MAX_LINE_BYTES) + " more bytes)"
                                                        : text;
  if (_file) {
    if (_maxFileBytes != 0 && _fileBytes > _startBytes && _fileBytes + line.size() + 1 > _maxFileBytes) Rotate();
    if (_file) {
      std::fputs(line.c_str(), _file);
      std::fputc('\n', _file);
      std::fflush(_file);
      _fileBytes += line.size() + 1;
    }
  }
  if (_echo) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
  }
  if (_lines.size() >= MAX_LINES_IN_MEMORY) _lines.erase(_lines.begin(), _lines.begin() + MAX_LINES_IN_MEMORY / 2);
  _lines.push_back(line);
}

bool DebugLog::Contains(const std::string& fragment) const {
  for (const auto& l : _lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace qb
