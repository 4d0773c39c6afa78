/*
 * Passes each line to the log file, to stderr when echo is on, and to a list in memory. Write
 * shortens the text, calls Rotate if the line would take the file past its limit, then hands the
 * line to Append, which keeps _fileBytes in step with the file. Rotate renames, empties or gives
 * up the file depending on what IsOwn finds, so _file can be null afterwards and has to be tested
 * again. Messages about the log itself go through Notice, which skips the limit check and so
 * cannot set off another rotation.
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

bool DebugLog::OpenFile(const std::string& path, bool ownName) {
  if (_file) std::fclose(_file);
  _file = nullptr;
  _path = path;
  _ownName = ownName;
  _openError.clear();
  Result<int> opened = OpenWritableFile(path, O_WRONLY | O_APPEND | O_CREAT);
  if (!opened) {
    _openError = opened.Error();
    return false;
  }
  const int fd = *opened;
  struct stat st {};
  // An existing file is appended to, so the bytes it already holds count towards the limit.
  _fileBytes = fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  _file = fdopen(fd, "a");
  if (!_file) {
    // Read errno before close, which may change it; after a failed fdopen the descriptor is still
    // ours to close.
    _openError = std::strerror(errno);
    close(fd);
    return false;
  }
  // One write per line: a line the disk refuses is lost whole and counted, never left
  // half in a buffer to be glued to a later one.
  std::setvbuf(_file, nullptr, _IONBF, 0);
  if (_fileBytes == 0 && !_ownName) {
    // An empty file holds nothing to lose: from now on it is the game's.
    Append(OWN_MARK);
  }
  // Write rotates only above this size, so a line bigger than the whole limit does not rotate a
  // file that holds nothing but the mark.
  _startBytes = _ownName ? 0 : std::strlen(OWN_MARK) + 1;
  // Comes after the mark is written, so a file that was empty a moment ago counts as owned.
  _owned = IsOwn(path);
  return true;
}

bool DebugLog::IsOwn(const std::string& path) const {
  struct stat st {};
  // A missing path is free to use. lstat does not follow links, so a symbolic link fails the
  // regular-file test below even when its target is a log.
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  if (_ownName) return true;
  std::FILE* f = std::fopen(path.c_str(), "re");
  if (!f) return false;
  const std::size_t markBytes = std::strlen(OWN_MARK);
  // One byte more than the mark, to check that the newline follows directly: a first line that
  // merely begins with the mark does not count.
  std::string first(markBytes + 1, '\0');
  const std::size_t n = std::fread(first.data(), 1, first.size(), f);
  std::fclose(f);
  return n == markBytes + 1 && first.compare(0, markBytes, OWN_MARK) == 0 && first[markBytes] == '\n';
}

bool DebugLog::Append(const std::string& line) {
  const std::string text = line + "\n";
  if (std::fwrite(text.data(), 1, text.size(), _file) == text.size()) {
    _fileBytes += text.size();
    return true;
  }
  // Saved because the cleanup below can change errno, and Write builds its reason from it.
  const int err = errno;
  std::clearerr(_file);
  // What did get through is half a line: take it back, so the file holds whole lines.
  if (ftruncate(fileno(_file), static_cast<off_t>(_fileBytes)) != 0) {
    struct stat st {};
    if (fstat(fileno(_file), &st) == 0) _fileBytes = static_cast<std::size_t>(st.st_size);
  }
  errno = err;
  return false;
}

void DebugLog::Notice(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  if (_file) Append(line);
  // Dropping the older half at once keeps the costly shift rare: at 20000 lines, 10000 go and the
  // next 10000 appends move nothing.
  if (_lines.size() >= MAX_LINES_IN_MEMORY) _lines.erase(_lines.begin(), _lines.begin() + MAX_LINES_IN_MEMORY / 2);
  _lines.push_back(line);
}

// Needs an open _file, since it closes it unconditionally. Without O_CREAT the reopening fails if
// the path has vanished.
void DebugLog::StartAfresh() {
  std::fclose(_file);
  _file = nullptr;
  Result<int> fd = OpenWritableFile(_path, O_WRONLY | O_TRUNC | O_APPEND);
  if (fd) _file = fdopen(*fd, "a");
  if (_file) std::setvbuf(_file, nullptr, _IONBF, 0);
  if (!_file) {
    if (fd) close(*fd);
    Notice("[Log] cannot start '" + _path + "' afresh: " + (fd ? std::strerror(errno) : fd.Error()));
    return;
  }
  _fileBytes = 0;
  if (!_ownName) Append(OWN_MARK);
}

void DebugLog::Rotate() {
  const std::string limit = std::to_string(_maxFileBytes) + " bytes";
  if (!_owned) {
    // Someone else's file: its lines stay as they are, and ours stop at the limit.
    std::fclose(_file);
    // Cleared before Notice, so that the message stays out of a file that is not ours.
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
    // Taken now, because reopening the file can overwrite errno. The reopening itself gives
    // StartAfresh the open _file it requires.
    const std::string why = std::strerror(errno);
    Result<int> fd = OpenWritableFile(_path, O_WRONLY | O_APPEND);
    if (fd) _file = fdopen(*fd, "a");
    if (!_file) return;
    std::setvbuf(_file, nullptr, _IONBF, 0);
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
    // The 1 is the newline. With a limit of 1000 and 990 bytes used, a line of 9 bytes still fits
    // exactly; one of 10 rotates first.
    if (_maxFileBytes != 0 && _fileBytes > _startBytes && _fileBytes + line.size() + 1 > _maxFileBytes) Rotate();
    if (_file && _unwritten != 0) {
      const std::string note =
          "[Log] " + std::to_string(_unwritten) + " lines could not be written to '" + _path + "' (" + _unwrittenWhy + ")";
      if (Append(note)) _unwritten = 0;
    }
    // If the note about lost lines was refused too, this line is counted without being tried, so
    // no line lands ahead of the note. The reason kept is that of the first loss.
    if (_file && (_unwritten != 0 || !Append(line))) {
      if (_unwritten == 0 || _unwrittenWhy.empty()) _unwrittenWhy = DescribeFileError(errno, _path);
      ++_unwritten;
    }
  }
  if (_echo) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
  }
  if (_lines.size() >= MAX_LINES_IN_MEMORY) _lines.erase(_lines.begin(), _lines.begin() + MAX_LINES_IN_MEMORY / 2);
  _lines.push_back(line);
}

// Searches memory alone, so lines dropped from the older half are not found, nor is text cut off a
// long line.
bool DebugLog::Contains(const std::string& fragment) const {
  for (const auto& l : _lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace qb
