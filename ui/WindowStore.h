// The store window: the store panel slides in from the edge and back out.
#pragma once

#include "ui/UiWindow.h"

namespace qb {

class MovingAppearAnimation;

class WindowStore : public UiWindow {
 public:
  MovingAppearAnimation* _appearAnimation = nullptr;  // authored

  void OpenWindow(const WindowArgs& objargs) override;
  void CloseWindow() override;
};

}  // namespace qb
