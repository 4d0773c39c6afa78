// Rectangle placement of a UI node in its canvas (platform/ui/CanvasFit.h): anchors and
// pivot as fractions of the parent rectangle, an anchored position and a size delta, all
// in canvas units with y up. The node's local scale scales the rectangle about its
// pivot; the node's z rotation turns what is drawn.
//
// A node may carry a second placement for a landscape canvas; while its canvas is
// landscape that one is used instead of the fields below. A node directly under the
// canvas that sits inside the safe area takes the canvas's safe rectangle as its parent.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace qb {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

struct RectPlacement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};

  // A fixed-size rectangle anchored at one point of the parent.
  static RectPlacement At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
  // Stretched over the parent with margins (left, bottom, right, top).
  static RectPlacement Stretched(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};
  std::optional<RectPlacement> landscape;
  // Laid out in the canvas's safe area rather than its whole rectangle; under a
  // top-level group, in the part of the group inside the safe area.
  bool insideSafeArea = false;

  // Convenience: a fixed-size rectangle anchored at one point of the parent.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
  // Convenience: stretch over the parent with margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // The placement in use now: the landscape one on a landscape canvas, if set.
  RectPlacement Current() const;

  // The rectangle in canvas units, after the scales of this node and its parents.
  Rect CanvasRect() const;
  // The same in screen pixels (origin bottom left).
  Rect ScreenRect() const;
  // The unscaled rectangle in its parent's canvas space.
  Rect LayoutRect() const;
};

}  // namespace qb
