// Keeps at most one window current: opening a window by name closes every other listed
// window first. The level controller opens "endgame" and closes the current window when
// the player continues; the settings and store buttons open theirs by name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "ui/WindowObject.h"

namespace qb {

class WindowsManager : public Component {
 public:
  // Authored.
  UiWindow* current = nullptr;
  std::vector<WindowObject> windows;
  Event<> OnWindowOpen;
  Event<> OnWindowClose;

  // Unknown names are ignored: nothing closes, nothing is raised.
  void OpenWindow(const std::string& name, const WindowArgs& objargs = {});
  void CloseWindow();
  // Kept for callers that name the window; closing goes through CloseWindow().
  void CloseWindow(const std::string& name);
  // Hides every listed window; `current` and the hooks are left alone.
  void CloseAllWindow();

  // The name of the current window (the first entry listing it), if any.
  std::optional<std::string> CurrentWindowName() const;

 private:
  static const WindowObject* GetWindowObject(const std::vector<WindowObject>& array, const std::string& name);
};

}  // namespace qb
