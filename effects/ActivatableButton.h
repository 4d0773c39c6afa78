// A faded look for a button that would not do anything now (the store's buy button
// without enough coins). Only the look changes: the button stays clickable.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class ActivatableButton : public Component {
 public:
  float _transparentMultiplier = 0.7f;  // authored: opacity of the faded look

  void SetActiveState(bool _isActive);
  bool IsActiveState() const { return _activeState; }

 private:
  bool _activeState = true;
};

}  // namespace qb
