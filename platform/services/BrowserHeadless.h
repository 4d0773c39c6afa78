// The browser of headless runs: nothing is opened; the address that would have been
// opened is written to the debug log, so scripts can see it.
#pragma once

#include "platform/services/Browser.h"

namespace qb {

class DebugLog;

class BrowserHeadless : public Browser {
 public:
  explicit BrowserHeadless(DebugLog& log) : _log(log) {}
  bool OpenUrl(const std::string& url) override;
  int Opened() const { return _opened; }

 private:
  DebugLog& _log;
  int _opened = 0;
};

}  // namespace qb
