// The store window: the store panel slides in from the edge and back out.
#pragma once

#include "ui/UiWindow.h"

namespace qb {

class Node;

class MovingAppearAnimation;

class WindowStore : public UiWindow {
 public:
  MovingAppearAnimation* _appearAnimation = nullptr;  // authored, required
  // A still, clear layer over the play view, shown while the store is open: the sheet
  // and its dimmed backdrop slide in, and touches must not reach the keys meanwhile.
  Node* _touchBlocker = nullptr;  // authored, required

  void OpenWindow(const WindowArgs& objargs) override;
  void CloseWindow() override;
};

}  // namespace qb
