/*
 * Tracks which fingers went down on the element, so that a later lift counts wherever it happens
 * and fingers that began elsewhere are ignored. Update feeds OnPointDown and OnPointUp from the
 * touches, and OnDisable ends the presses still held.
 */
#include "hammer/TouchCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void TouchCollider::OnPointDown() {
  // Listeners run before the flag is set, so a handler of the first press still sees IsTouching as
  // false.
  OnTouch.Raise();
  _isTouching = true;
  Log("TOUCH");
}

void TouchCollider::OnPointUp() {
  _isTouching = false;
  Log("TOUCH");
}

const RectTransform* TouchCollider::TouchArea() const { return touchArea ? touchArea : GetComponent<RectTransform>(); }

bool TouchCollider::TakenByUi(int fingerId) const {
  Engine& engine = GetEngine();
  const EventSystem* events = engine.GetModule<EventSystem>();
  return events && events->IsPointerOverGameObject(engine, fingerId);
}

void TouchCollider::Update() {
  const RectTransform* area = TouchArea();
  for (const Touch& t : GetInput().Touches()) {
    if (t.phase == TouchPhase::Began) {
      if (!area || !area->GetNode().ActiveInHierarchy() || !area->ScreenRect().Contains(t.position) || TakenByUi(t.fingerId))
        continue;
      _pressing.insert(t.fingerId);
      OnPointDown();
    } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && _pressing.erase(t.fingerId)) {
      OnPointUp();
    }
  }
}

void TouchCollider::OnDisable() {
  // Counted before clearing, to give one OnPointUp for each finger still held.
  const std::size_t lifted = _pressing.size();
  _pressing.clear();
  for (std::size_t i = 0; i < lifted; ++i) OnPointUp();
}

}  // namespace qb
