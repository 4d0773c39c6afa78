#include "deformation/UITouchChecker.h"

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace qb {

bool UITouchChecker::BeganOverUi(int fingerId) const {
  Engine& engine = GetEngine();
  // Without a UI event system nothing on screen can take a touch.
  const EventSystem* events = engine.GetModule<EventSystem>();
  return events && events->IsPointerOverGameObject(engine, fingerId);
}

bool UITouchChecker::IsTouched() const {
  for (const Touch& t : GetEngine().GetInput().Touches()) {
    if (t.phase == TouchPhase::Began) {
      if (BeganOverUi(t.fingerId)) return true;
    } else if (_pressingUi.count(t.fingerId)) {
      return true;
    }
  }
  return false;
}

void UITouchChecker::Update() {
  // A finger stays listed through its lift frame and leaves once it is gone, so the
  // answer does not depend on whether this runs before or after the strike input.
  std::set<int> still;
  for (const Touch& t : GetEngine().GetInput().Touches()) {
    const bool pressing = t.phase == TouchPhase::Began ? BeganOverUi(t.fingerId) : _pressingUi.count(t.fingerId) > 0;
    if (pressing) still.insert(t.fingerId);
  }
  _pressingUi = std::move(still);
}

}  // namespace qb
