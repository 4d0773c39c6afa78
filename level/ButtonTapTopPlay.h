// The full-screen start button's component: every tap is announced through OnTap,
// whose handlers (the ad gate's clock, then the level controller) start the level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class ButtonTapTopPlay : public Component {
 public:
  // Hooks the scene may fill; the game never raises them.
  Event<> OnAcive;
  Event<> OnDeactive;
  Event<> OnTap;

  // Bound to the start button's click by the scene.
  void OnTapPressed();
};

}  // namespace qb
