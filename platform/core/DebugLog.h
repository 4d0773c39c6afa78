// The debug log: plain lines, no severity, never shown to the player. Lines go to the
// log file (when one is open), optionally to stderr, and are kept in memory for tests.
//
// The file is bounded: once a line would take it past the size set with
// SetMaxFileBytes, it becomes "<file>.1" (replacing the older one) and a new file
// starts. No line is longer than MAX_LINE_BYTES, whatever it was asked to print.
//
// Only the game's own files are renamed, replaced or started afresh. The data folder's
// log is the game's by its name; a log anywhere else is the game's when the game
// started it, which its first line (OWN_MARK) says. A file of someone else's named as
// the log is only appended to, and at the size limit no more lines go to it. When the
// older name is taken by something the game may not replace, the game says so once and
// starts its own file afresh, so the limit holds either way. Lines the file refuses (a
// full disk) are counted, and the count is the first line written once it takes lines
// again.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qb {

class DebugLog {
 public:
  static constexpr std::size_t MAX_LINE_BYTES = 16 * 1024;

  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // The first line of every log file the game starts outside its data folder.
  static constexpr const char* OWN_MARK = "# quorble debug log: started by the game, which rotates it at its size limit";

  // Appends to the file; returns false (and keeps logging elsewhere) when it cannot
  // open it or it is not a regular file; OpenError then says why. `ownName`: the path is
  // the data folder's own log, so it and its older copy are the game's whatever they hold.
  bool OpenFile(const std::string& path, bool ownName = false);
  const std::string& OpenError() const { return _openError; }
  // 0 keeps the file growing.
  void SetMaxFileBytes(std::size_t bytes) { _maxFileBytes = bytes; }
  void SetEcho(bool toStderr) { _echo = toStderr; }
  void Write(const std::string& line);

  const std::vector<std::string>& Lines() const { return _lines; }
  bool Contains(const std::string& fragment) const;
  void ClearMemory() { _lines.clear(); }

 private:
  void Rotate();
  // Whether `path` may be renamed over or started afresh: the game wrote it.
  bool IsOwn(const std::string& path) const;
  // Starts the live file again empty (its lines are the game's own).
  void StartAfresh();
  void Notice(const std::string& line);
  // Writes one line to the file; false (errno set) when the file refused it.
  bool Append(const std::string& line);

  std::FILE* _file = nullptr;
  std::string _path;
  std::string _openError;
  std::size_t _fileBytes = 0;
  std::size_t _maxFileBytes = 0;
  std::size_t _startBytes = 0;  // what a fresh file holds before its first line (the mark)
  bool _echo = false;
  bool _ownName = false;
  bool _owned = false;            // the live file is one the game may rotate
  bool _blockedReported = false;  // the older name was taken (said once)
  std::size_t _unwritten = 0;     // lines the file refused since the last one it took
  std::string _unwrittenWhy;
  std::vector<std::string> _lines;
};

}  // namespace qb
