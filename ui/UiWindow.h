// The base of every window the window manager opens and closes by name.
#pragma once

#include <any>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

// Optional arguments of an opening; no caller passes any today.
using WindowArgs = std::vector<std::any>;

class UiWindow : public Component {
 public:
  virtual void OpenWindow(const WindowArgs& objargs) = 0;
  virtual void CloseWindow() = 0;
};

}  // namespace qb
