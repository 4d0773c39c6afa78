// Tells whether a touch that has just begun lies over a UI element, so that a tap on a
// button does not also strike the object in that frame.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class UITouchChecker : public Component {
 public:
  // True when some touch is in its first frame and the UI event system has that
  // finger over a UI element.
  bool IsTouched() const;
};

}  // namespace qb
