/*
 * Raises OnTouch before setting the flag on a press; a release clears the flag without an event.
 */
#include "hammer/TouchCollider.h"

namespace qb {

void TouchCollider::OnPointDown() {
  OnTouch.Raise();
  _isTouching = true;
  Log("TOUCH");
}

void TouchCollider::OnPointUp() {
  _isTouching = false;
  Log("TOUCH");
}

}  // namespace qb
