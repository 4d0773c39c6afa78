// The share service of our own builds: the last line shared is kept and written to the
// debug log as "[Share] ...", so scripted runs and tests can read exactly what a player
// would have sent, then handed to the device's share where there is one (the page's
// share sheet or clipboard, the window's clipboard; headless has none).
#pragma once

#include <optional>
#include <string>

#include "platform/services/ShareSheet.h"

namespace qb {

class DebugLog;

class ShareRecorder : public ShareSheet {
 public:
  explicit ShareRecorder(DebugLog* log, ShareSheet* device = nullptr) : _log(log), _device(device) {}

  void Share(const std::string& text) override;

  const std::optional<std::string>& LastText() const { return _last; }
  int Shares() const { return _shares; }

 private:
  DebugLog* _log;
  ShareSheet* _device;
  std::optional<std::string> _last;
  int _shares = 0;
};

}  // namespace qb
