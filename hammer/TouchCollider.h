// Remembers whether a touchable element is being pressed and announces each press;
// the tutorial's hand hides when the player touches it.
//
// The element is see-through to touches: it takes none from the UI event system and
// is no UI element for the strike input, so a finger put on it strikes as it would
// beside it. The collider watches the fingers itself instead: one that goes down inside
// the element's rectangle, where no UI element takes it (a window, a button, an ad),
// presses it until that finger lifts.
#pragma once

#include <set>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class RectTransform;

class TouchCollider : public Component {
 public:
  // --- authored ---
  // The element whose touches count; this node's own rectangle when unset.
  RectTransform* touchArea = nullptr;

  Event<> OnTouch;

  bool IsTouching() const { return _isTouching; }
  void OnPointDown();
  void OnPointUp();

  // The element's rectangle on the screen, or null without one.
  const RectTransform* TouchArea() const;

  // Presses and lifts of this frame's fingers over the element.
  void Update() override;
  // A hidden element is no longer under any finger.
  void OnDisable() override;

 private:
  bool TakenByUi(int fingerId) const;
  std::set<int> _pressing;
  bool _isTouching = false;
};

}  // namespace qb
