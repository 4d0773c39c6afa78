/*
 * Remembers and counts each shared text before handing it to log and device, if present.
 */
#include "platform/services/ShareRecorder.h"

#include "platform/core/DebugLog.h"

namespace qb {

void ShareRecorder::Share(const std::string& text) {
  _last = text;
  ++_shares;
  if (_log) _log->Write("[Share] " + text);
  if (_device) _device->Share(text);
}

}  // namespace qb
