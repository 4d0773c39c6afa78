/*
 * Writes each line to up to three places: an open file, stderr when echo is on, and memory. Write
 * shortens the line, rotates the file if the line would not fit, then appends. A file that cannot
 * be opened leaves _file null, and logging goes on in the other two.
 */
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

bool DebugLog::OpenFile(const std::string& path) {
  if (_file) std::fclose(_file);
  _file = nullptr;
  _path = path;
  _openError.clear();
  int fd = OpenWritableFile(path, O_WRONLY | O_APPEND | O_CREAT, _openError);
  if (fd < 0) return false;
  struct stat st {};
  // An existing file is appended to, so its present size counts towards the limit.
  _fileBytes = fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  _file = fdopen(fd, "a");
  if (!_file) {
    _openError = std::strerror(errno);
    close(fd);
    return false;
  }
  return true;
}

void DebugLog::Rotate() {
  std::fclose(_file);
  // OpenFile closes a non-null _file, so the pointer is cleared to avoid closing it twice.
  _file = nullptr;
  const std::string older = _path + ".1";
  if (std::rename(_path.c_str(), older.c_str()) != 0) {
    // Keep appending to the one file rather than lose lines; try again at the next limit.
    std::string why;
    int fd = OpenWritableFile(_path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd >= 0) _file = fdopen(fd, "a");
    _fileBytes = 0;
    return;
  }
  OpenFile(_path);
  if (!_file)
    std::fprintf(stderr, "[Log] cannot start a new '%s' after moving the old one to '%s': %s\n", _path.c_str(), older.c_str(),
                 _openError.c_str());
}

void DebugLog::Write(const std::string& text) {
  // A text of 16400 bytes keeps its first 16384 and says that 16 more were cut.
  const std::string line = text.size() > MAX_LINE_BYTES ? text.substr(0, MAX_LINE_BYTES) + "... (" +
                                                              std::to_string(text.size() - MAX_LINE_BYTES) + " more bytes)"
                                                        : text;
  if (_file) {
    // An empty file is never rotated, however long the line. With a limit of 100 and 90 bytes
    // written, a 9-byte line and its newline still fit; a 10-byte line rotates first.
    if (_maxFileBytes != 0 && _fileBytes != 0 && _fileBytes + line.size() + 1 > _maxFileBytes) Rotate();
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
  // Dropping half at once means the costly shift happens once in 10000 lines, not on every line
  // after the limit.
  if (_lines.size() >= MAX_LINES_IN_MEMORY) _lines.erase(_lines.begin(), _lines.begin() + MAX_LINES_IN_MEMORY / 2);
  _lines.push_back(line);
}

bool DebugLog::Contains(const std::string& fragment) const {
  for (const auto& l : _lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace qb
