// Keeps a hint readable whatever the screen's shape: its panel stays inside the safe
// area and off every shown button (the HUD's, the ad banner's), moving up or down from
// its authored spot to the nearest free band, and shrinking only when no band is tall
// enough. The node it sits on is the authored spot; the panel is drawn inside it.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class KeepClearOfButtons : public Component {
 public:
  // --- authored ---
  RectTransform* panel = nullptr;  // stretched over this node; moved and scaled here
  float margin = 16.0f;            // canvas units kept free around each button

  // Places the panel now; again every frame, as buttons come and go and the screen turns.
  void Place();

  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }
};

}  // namespace qb
