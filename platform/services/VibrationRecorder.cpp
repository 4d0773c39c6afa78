/*
 * Counts and remembers a request before logging it and handing it to the device; a null log or
 * device skips that step.
 */
#include "platform/services/VibrationRecorder.h"

#include <string>

#include "platform/core/DebugLog.h"

namespace qb {

void VibrationRecorder::Vibrate(std::int64_t milliseconds) {
  ++_requests;
  _lastMilliseconds = milliseconds;
  if (_log) _log->Write("vibrate " + std::to_string(milliseconds) + " ms");
  if (_device) _device->Vibrate(milliseconds);
}

}  // namespace qb
