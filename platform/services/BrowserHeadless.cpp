/*
 * Counts and logs each accepted web address; a refused one returns false and leaves the count
 * unchanged.
 */
#include "platform/services/BrowserHeadless.h"

#include "platform/core/DebugLog.h"

namespace qb {

bool BrowserHeadless::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    _log.Write("[Browser] Refused to open a non-web address");
    return false;
  }
  ++_opened;
  _log.Write("[Browser] Open " + url);
  return true;
}

}  // namespace qb
