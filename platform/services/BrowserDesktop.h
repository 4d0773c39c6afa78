// The desktop browser: hands a web address to xdg-open. The opener is started directly
// (fork and exec, the address as its one argument), never through a shell, so no
// character of the address can turn into a command.
#pragma once

#include <string>

#include "platform/services/Browser.h"

namespace qb {

class DebugLog;

class BrowserDesktop : public Browser {
 public:
  explicit BrowserDesktop(DebugLog& log, std::string opener = "xdg-open") : _log(log), _opener(std::move(opener)) {}
  bool OpenUrl(const std::string& url) override;

 private:
  DebugLog& _log;
  std::string _opener;
};

}  // namespace qb
