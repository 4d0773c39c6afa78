// The stats card, opened from the settings window: a panel of the player's counts,
// the day streak and the median share at which objects were named. Whoever keeps those
// values fills the card when it opens (OnOpened), so it always shows them as they are.
#pragma once

#include "platform/core/Event.h"
#include "ui/UiWindow.h"

namespace qb {

class Node;

class WindowStats : public UiWindow {
 public:
  Node* _window = nullptr;  // authored: the dimmed backdrop and the card
  Event<> OnOpened;

  void OpenWindow(const WindowArgs& objargs) override;
  void CloseWindow() override;
  bool IsShown() const;
};

}  // namespace qb
