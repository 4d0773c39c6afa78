/*
 * Turns anchors, pivot, offset and size into rectangles, and holds the Canvas methods that ask
 * FitCanvas for the current fit. LayoutRect combines the placement in use with the parent's
 * rectangle, CanvasRect scales the result about the pivot, and ScreenRect converts that to pixels.
 * The parent's rectangle comes from its own CanvasRect, so one query climbs the tree until it
 * meets a canvas or a parent with neither component. Nothing is cached here: each call works from
 * the fields and the screen as they are.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace qb {

RectPlacement RectPlacement::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
  RectPlacement p;
  p.anchorMin = p.anchorMax = anchor;
  p.anchoredPosition = position;
  p.sizeDelta = size;
  p.pivot = pivotAt;
  return p;
}

RectPlacement RectPlacement::Stretched(float left, float bottom, float right, float top) {
  RectPlacement p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  p.pivot = {0.5f, 0.5f};
  // Margins 10, 20, 30, 40 (left, bottom, right, top) give position (-10, -10) and size delta
  // (-40, -60). In a parent 200 wide the width is 160 around x 90, so it spans 10 to 170.
  p.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  p.sizeDelta = {-(left + right), -(bottom + top)};
  return p;
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
  RectPlacement p = RectPlacement::At(anchor, position, size, pivotAt);
  anchorMin = p.anchorMin;
  anchorMax = p.anchorMax;
  anchoredPosition = p.anchoredPosition;
  sizeDelta = p.sizeDelta;
  pivot = p.pivot;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  RectPlacement p = RectPlacement::Stretched(left, bottom, right, top);
  anchorMin = p.anchorMin;
  anchorMax = p.anchorMax;
  anchoredPosition = p.anchoredPosition;
  sizeDelta = p.sizeDelta;
  pivot = p.pivot;
}

RectPlacement RectTransform::Current() const {
  // The canvas is looked up only when a landscape placement is set; with no canvas above, the
  // upright fields apply.
  if (landscape) {
    const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
    if (canvas && canvas->Landscape()) return *landscape;
  }
  RectPlacement p;
  p.anchorMin = anchorMin;
  p.anchorMax = anchorMax;
  p.pivot = pivot;
  p.anchoredPosition = anchoredPosition;
  p.sizeDelta = sizeDelta;
  return p;
}

namespace {
// Inside the safe area under a top-level group (the menu, whose start button reaches
// under the insets) is the part of the group inside the canvas's safe area.
Rect ParentCanvasRect(const Node& node, bool insideSafeArea) {
  const Node* p = node.Parent();
  if (!p) return {};
  if (auto* rt = p->GetComponent<RectTransform>()) {
    const Rect r = rt->CanvasRect();
    const Canvas* canvas = p->Parent() ? p->Parent()->GetComponent<Canvas>() : nullptr;
    // Clipping applies only when the parent stands directly under the canvas and is not itself
    // marked insideSafeArea; deeper nodes get the parent's rectangle whole, whatever their own
    // flag.
    if (!insideSafeArea || !canvas || rt->insideSafeArea) return r;
    const Rect safe = canvas->SafeRect();
    const float x0 = std::max(r.x, safe.x), y0 = std::max(r.y, safe.y);
    const float x1 = std::min(r.x + r.width, safe.x + safe.width), y1 = std::min(r.y + r.height, safe.y + safe.height);
    // A group wholly outside the safe area yields a zero size here, not a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  if (auto* canvas = p->GetComponent<Canvas>()) return insideSafeArea ? canvas->SafeRect() : canvas->CanvasRect();
  return {};
}
}  // namespace

Rect RectTransform::LayoutRect() const {
  const RectPlacement c = Current();
  Rect parent = ParentCanvasRect(GetNode(), insideSafeArea);
  float ax0 = parent.x + c.anchorMin.x * parent.width, ay0 = parent.y + c.anchorMin.y * parent.height;
  float ax1 = parent.x + c.anchorMax.x * parent.width, ay1 = parent.y + c.anchorMax.y * parent.height;
  // With both anchors at one point the span is zero and sizeDelta is the whole size; with anchors
  // apart it is added to the span.
  float w = (ax1 - ax0) + c.sizeDelta.x, h = (ay1 - ay0) + c.sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * c.pivot.x + c.anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * c.pivot.y + c.anchoredPosition.y;
  return {px - w * c.pivot.x, py - h * c.pivot.y, w, h};
}

Rect RectTransform::CanvasRect() const {
  Rect r = LayoutRect();
  Vec3 s = GetNode().LocalScale();
  if (s.x == 1.0f && s.y == 1.0f) return r;
  // This must be the pivot LayoutRect used, or a scaled node would shift on a landscape canvas.
  const Vec2 pv = landscape ? Current().pivot : pivot;
  // The pivot point stays put: 100 wide at x 0, pivot 0.5 and scale 2 gives 200 wide at x -50.
  float px = r.x + r.width * pv.x, py = r.y + r.height * pv.y;
  float w = r.width * s.x, h = r.height * s.y;
  return {px - w * pv.x, py - h * pv.y, w, h};
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
  float k = canvas ? canvas->ScaleFactor() : 1.0f;
  Rect r = CanvasRect();
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

CanvasFit Canvas::Fit() const {
  const Input& in = GetEngine().GetInput();
  return FitCanvas(in.ScreenWidth(), in.ScreenHeight(), in.GetSafeInsets(), fit);
}

float Canvas::ScaleFactor() const { return Fit().scale; }

Rect Canvas::CanvasRect() const { return Fit().canvas; }

Rect Canvas::SafeRect() const { return Fit().safe; }

bool Canvas::Landscape() const { return Fit().landscape; }

}  // namespace qb
