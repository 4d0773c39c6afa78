/*
 * Toggles the authored root node; opening activates it before raising OnOpened, which fires even
 * when the root is null.
 */
#include "ui/WindowStats.h"

#include "platform/core/Node.h"

namespace qb {

void WindowStats::OpenWindow(const WindowArgs&) {
  if (_window) _window->SetActive(true);
  OnOpened.Raise();
}

void WindowStats::CloseWindow() {
  if (_window) _window->SetActive(false);
}

bool WindowStats::IsShown() const { return _window && _window->ActiveInHierarchy(); }

}  // namespace qb
