// Opening a web address from the browser build: a new tab, with no way back to the game's
// page (noopener). Only http and https addresses are handed on, as everywhere.
#pragma once

#include <string>

#include "platform/services/Browser.h"

namespace qb {

class DebugLog;

class WebBrowser : public Browser {
 public:
  explicit WebBrowser(DebugLog& log) : _log(log) {}
  bool OpenUrl(const std::string& url) override;

 private:
  DebugLog& _log;
};

}  // namespace qb
