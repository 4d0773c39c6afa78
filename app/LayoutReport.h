// Where everything a player taps stands on the screen, for the driver's `layout` dump
// key and the page's Module.quorbleUi(): the screen and its safe area, each shown and
// usable button (and the answer row and the restore meter, which must stay clear of
// them too) with the top-level group it belongs to, and the box
// the level object covers on screen. Rectangles are screen pixels, origin bottom left.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace qb {

class Runtime;

struct LayoutControl {
  std::string name;   // the node's path under its canvas: "Hud/SettingsButton"
  std::string group;  // the top-level node under the canvas: "Hud", "StoreWindow", "AdOverlay_rewarded"
  Rect rect;
};

struct LayoutReport {
  int width = 0, height = 0;
  bool landscape = false;
  Rect safe;  // screen pixels
  std::vector<LayoutControl> controls;
  bool hasObject = false;
  Rect object;
};

LayoutReport ReportLayout(Runtime& runtime);

}  // namespace qb
