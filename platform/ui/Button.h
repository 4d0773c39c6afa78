// A clickable UI element: raises onClick when a touch goes down and up on it while it
// is interactable.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"

namespace qb {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Event<> onClick;

  void OnPointerClick(const PointerEventData&) override;
  // What a tap does, without a touch (used by keyboard play).
  void Click();
};

}  // namespace qb
