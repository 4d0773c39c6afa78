/*
 * Forwards a tap to the level controller, whose puzzle picks the letter and which redraws the row
 * if needed.
 */
#include "level/FieldInputRender.h"

#include "level/QuorbleManager.h"
#include "platform/core/Require.h"

namespace qb {

void FieldInputRender::OnPointerClick(const PointerEventData&) {
  QB_REQUIRE(manager, "FieldInputRender.manager set by the scene builder");
  if (manager->LockClickButtons()) return;
  manager->TryResetLastLetter();
}

}  // namespace qb
