/*
 * The touch blocker goes up before the panel starts sliding in, and comes down as the slide out
 * starts, not when it ends.
 */
#include "ui/WindowStore.h"

#include "effects/MovingAppearAnimation.h"
#include "platform/core/Node.h"

namespace qb {

void WindowStore::OpenWindow(const WindowArgs&) {
  Log("[Store] Open store.");
  if (_touchBlocker) _touchBlocker->SetActive(true);
  if (_appearAnimation) _appearAnimation->Show();
}

void WindowStore::CloseWindow() {
  Log("[Store] Close store.");
  if (_touchBlocker) _touchBlocker->SetActive(false);
  if (_appearAnimation) _appearAnimation->Hide();
}

}  // namespace qb
