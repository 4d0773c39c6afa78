/*
 * Pairs an immediate touch-blocker switch with the slide animation; on closing, the blocker is
 * switched off before Hide is called.
 */
#include "ui/WindowStore.h"

#include "effects/MovingAppearAnimation.h"
#include "platform/core/Node.h"

namespace qb {

void WindowStore::OpenWindow(const WindowArgs&) {
  Log("[Store] Open store.");
  _touchBlocker->SetActive(true);
  _appearAnimation->Show();
}

void WindowStore::CloseWindow() {
  Log("[Store] Close store.");
  _touchBlocker->SetActive(false);
  _appearAnimation->Hide();
}

}  // namespace qb
