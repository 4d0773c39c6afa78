#include "level/FieldInputRender.h"

#include "level/QuorbleManager.h"

namespace qb {

void FieldInputRender::OnPointerClick(const PointerEventData&) {
  if (!manager || manager->LockClickButtons()) return;
  manager->TryResetLastLetter();
}

}  // namespace qb
