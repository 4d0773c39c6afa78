#include "effects/ActivatableButton.h"

#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"

namespace qb {

void ActivatableButton::SetActiveState(bool _isActive) {
  _activeState = _isActive;
  const float alpha = _isActive ? 1.0f : _transparentMultiplier;
  // The opacity replaces the authored one rather than multiplying it, so repeated calls
  // never drift.
  if (auto* image = GetNode().GetComponent<Image>()) image->color.a = alpha;
  std::vector<Text*> labels;
  GetNode().GetComponentsInChildren<Text>(labels, false);
  for (Text* label : labels)
    if (label->Enabled()) label->color.a = alpha;
}

}  // namespace qb
