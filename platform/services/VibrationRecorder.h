// The vibration service of our own builds (headless and desktop have no vibrator): each
// request is counted and written to the debug log as "vibrate 50 ms", so scripted runs
// and tests can see exactly what the device would have felt.
#pragma once

#include <cstdint>

#include "platform/services/Vibration.h"

namespace qb {

class DebugLog;

class VibrationRecorder : public Vibration {
 public:
  explicit VibrationRecorder(DebugLog* log) : _log(log) {}

  void Vibrate(std::int64_t milliseconds) override;

  int Requests() const { return _requests; }
  std::int64_t LastMilliseconds() const { return _lastMilliseconds; }

 private:
  DebugLog* _log;
  int _requests = 0;
  std::int64_t _lastMilliseconds = 0;
};

}  // namespace qb
