// The debug log: plain lines, no severity, never shown to the player. Lines go to the
// log file (when one is open), optionally to stderr, and are kept in memory for tests.
//
// The file is bounded: once a line would take it past the size set with
// SetMaxFileBytes, it becomes "<file>.1" (replacing the older one) and a new file
// starts. No line is longer than MAX_LINE_BYTES, whatever it was asked to print.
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

  // Appends to the file; returns false (and keeps logging elsewhere) when it cannot
  // open it or it is not a regular file; OpenError then says why.
  bool OpenFile(const std::string& path);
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

  std::FILE* _file = nullptr;
  std::string _path;
  std::string _openError;
  std::size_t _fileBytes = 0;
  std::size_t _maxFileBytes = 0;
  bool _echo = false;
  std::vector<std::string> _lines;
};

}  // namespace qb
