// Tells whether a touch belongs to the UI, so that pressing a button never also strikes
// the object: a finger that went down over a UI element is the UI's until it lifts (its
// lift frame included), however long the press lasts.
#pragma once

#include <set>

#include "platform/core/Component.h"

namespace qb {

class UITouchChecker : public Component {
 public:
  // True when some touch is in its first frame and the UI event system has that finger
  // over a UI element, or some touch went down over a UI element and is still on the
  // screen.
  bool IsTouched() const;

  // Keeps the list of fingers that went down over the UI.
  void Update() override;

 private:
  bool BeganOverUi(int fingerId) const;
  std::set<int> _pressingUi;
};

}  // namespace qb
