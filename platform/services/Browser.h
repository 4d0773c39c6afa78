// Opening a web address in the system's browser. Only http and https addresses are
// ever handed on: the address comes from configuration, and anything else (a file
// path, a custom scheme, a command-line option) must not reach the system's opener.
// The content loader checks the configured address with the same rule.
#pragma once

#include <cctype>
#include <string>

namespace qb {

class Browser {
 public:
  virtual ~Browser() = default;
  // Returns false when the address was refused or could not be handed on.
  virtual bool OpenUrl(const std::string& url) = 0;

  // An absolute http:// or https:// address with a host, and no spaces or control
  // characters.
  static bool IsWebAddress(const std::string& url) {
    std::string scheme;
    for (char c : url.substr(0, 8)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t hostStart = 0;
    if (scheme.rfind("https://", 0) == 0)
      hostStart = 8;
    else if (scheme.rfind("http://", 0) == 0)
      hostStart = 7;
    else
      return false;
    if (hostStart >= url.size()) return false;
    const char first = url[hostStart];
    if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
    for (char c : url) {
      const auto u = static_cast<unsigned char>(c);
      if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
  }
};

}  // namespace qb
