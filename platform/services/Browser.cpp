/*
 * Accepts a string as a web address only if it passes three steps in turn: an http or https scheme
 * in either letter case, a plausible first host character, and no blanks or control characters
 * anywhere.
 */
#include "platform/services/Browser.h"

#include <cctype>

namespace qb {

bool Browser::IsWebAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t hostStart = 0;
  if (lower.rfind("https://", 0) == 0)
    hostStart = 8;
  else if (lower.rfind("http://", 0) == 0)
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

}  // namespace qb
