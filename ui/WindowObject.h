// One entry of the window manager's authored list: the name a window is opened by, and
// the window (which may be left empty).
#pragma once

#include <string>

#include "ui/UiWindow.h"

namespace qb {

class WindowObject {
 public:
  WindowObject() = default;
  WindowObject(std::string name_, UiWindow* window_) : name(std::move(name_)), window(window_) {}

  std::string name;
  UiWindow* window = nullptr;

  const std::string& Name() const { return name; }
  UiWindow* Window() const { return window; }
  void Open(const WindowArgs& objargs) const {
    if (Live()) window->OpenWindow(objargs);
  }
  void Close() const {
    if (Live()) window->CloseWindow();
  }

 private:
  bool Live() const { return window && !window->IsDestroyed(); }
};

}  // namespace qb
