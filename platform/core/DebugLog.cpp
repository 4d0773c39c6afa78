#include "platform/core/DebugLog.h"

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
  _file = std::fopen(path.c_str(), "a");
  return _file != nullptr;
}

void DebugLog::Write(const std::string& line) {
  if (_file) {
    std::fputs(line.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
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
