// The root of a UI tree. Its rectangle is the reference canvas: 1080 units wide and as
// tall as the screen's aspect makes it, scaled to the screen by width. Canvases with a
// higher sorting order draw above and take touches first.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Canvas : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  Rect CanvasRect() const;
};

// Fades and blocks a whole UI subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace qb
