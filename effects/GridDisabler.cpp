/*
 * Waits one frame in a coroutine, then disables the node's grid layout if there is one.
 */
#include "effects/GridDisabler.h"

#include "platform/core/Node.h"
#include "platform/ui/GridLayoutGroup.h"

namespace qb {

Routine GridDisabler::DisableGrid() {
  co_await NextFrame{};
  if (auto* grid = GetComponent<GridLayoutGroup>()) grid->SetEnabled(false);
}

}  // namespace qb
