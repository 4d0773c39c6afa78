// The root of a UI tree. Its rectangle covers the screen in canvas units, fitted to the
// screen as CanvasFit.h describes (upright phones: 1080 units wide, as tall as the
// aspect makes it). Canvases with a higher sorting order draw above and take touches
// first.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Canvas : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  int sortingOrder = 0;
  CanvasFitSettings fit;

  // The fit for the current screen size and safe-area insets.
  CanvasFit Fit() const;
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  Rect CanvasRect() const;
  // The part of CanvasRect outside the screen's safe-area insets.
  Rect SafeRect() const;
  bool Landscape() const;
};

// Fades and blocks a whole UI subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace qb
