// Remembers whether a touchable element is being pressed and announces each press;
// the tutorial's hand hides when the player touches it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"

namespace qb {

class TouchCollider : public Component, public PointerHandler {
 public:
  Event<> OnTouch;

  bool IsTouching() const { return _isTouching; }
  void OnPointDown();
  void OnPointUp();

  // The element's pointer events, delivered by the UI event system.
  void OnPointerDown(const PointerEventData&) override { OnPointDown(); }
  void OnPointerUp(const PointerEventData&) override { OnPointUp(); }

 private:
  bool _isTouching = false;
};

}  // namespace qb
