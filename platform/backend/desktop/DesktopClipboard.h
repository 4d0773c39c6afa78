// The window's share: the line goes to the system clipboard, for the player to paste
// where they like. Needs SDL's video, which the window has started.
#pragma once

#include "platform/services/ShareSheet.h"

namespace qb {

class DebugLog;

class DesktopClipboard : public ShareSheet {
 public:
  explicit DesktopClipboard(DebugLog& log) : _log(log) {}
  void Share(const std::string& text) override;

 private:
  DebugLog& _log;
};

}  // namespace qb
