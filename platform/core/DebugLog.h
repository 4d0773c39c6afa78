// The debug log: plain lines, no severity, never shown to the player. Lines go to the
// log file (when one is open), optionally to stderr, and are kept in memory for tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qb {

class DebugLog {
 public:
  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Appends to the file; returns false (and keeps logging elsewhere) when it cannot open.
  bool OpenFile(const std::string& path);
  void SetEcho(bool toStderr) { _echo = toStderr; }
  void Write(const std::string& line);

  const std::vector<std::string>& Lines() const { return _lines; }
  bool Contains(const std::string& fragment) const;
  void ClearMemory() { _lines.clear(); }

 private:
  std::FILE* _file = nullptr;
  bool _echo = false;
  std::vector<std::string> _lines;
};

}  // namespace qb
