// Components that want pointer events from the UI event system derive from this and
// override what they need. Events go to the touched node, or the nearest ancestor that
// has a handler.
#pragma once

#include "platform/math/Vec2.h"

namespace qb {

struct PointerEventData {
  int fingerId = 0;
  Vec2 position;  // screen pixels
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace qb
