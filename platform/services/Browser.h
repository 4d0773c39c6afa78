// Opening a web address in the system's browser. Only http and https addresses are
// ever handed on: the address comes from configuration, and anything else (a file
// path, a custom scheme, a command-line option) must not reach the system's opener.
#pragma once

#include <string>

namespace qb {

class Browser {
 public:
  virtual ~Browser() = default;
  // Returns false when the address was refused or could not be handed on.
  virtual bool OpenUrl(const std::string& url) = 0;

  // An absolute http:// or https:// address with a host, and no spaces or control
  // characters.
  static bool IsWebAddress(const std::string& url);
};

}  // namespace qb
