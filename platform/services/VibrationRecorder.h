// The vibration service of our own builds: each request is counted and written to the
// debug log as "vibrate 50 ms", so scripted runs and tests can see exactly what the
// device felt, then passed on to the device where there is one (the browser's
// vibrator; headless and desktop have none).
#pragma once

#include <cstdint>

#include "platform/services/Vibration.h"

namespace qb {

class DebugLog;

class VibrationRecorder : public Vibration {
 public:
  explicit VibrationRecorder(DebugLog* log, Vibration* device = nullptr) : _log(log), _device(device) {}

  void Vibrate(std::int64_t milliseconds) override;

  int Requests() const { return _requests; }
  std::int64_t LastMilliseconds() const { return _lastMilliseconds; }

 private:
  DebugLog* _log;
  Vibration* _device;
  int _requests = 0;
  std::int64_t _lastMilliseconds = 0;
};

}  // namespace qb
