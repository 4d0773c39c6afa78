#include "deformation/UITouchChecker.h"

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace qb {

bool UITouchChecker::IsTouched() const {
  Engine& engine = GetEngine();
  // Without a UI event system nothing on screen can take a touch.
  const EventSystem* events = engine.GetModule<EventSystem>();
  if (!events) return false;
  for (const Touch& t : engine.GetInput().Touches())
    if (t.phase == TouchPhase::Began && events->IsPointerOverGameObject(engine, t.fingerId)) return true;
  return false;
}

}  // namespace qb
