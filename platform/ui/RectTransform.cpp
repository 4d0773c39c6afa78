#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace qb {

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotAt;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
}

namespace {
Rect ParentCanvasRect(const Node& node) {
  const Node* p = node.Parent();
  if (!p) return {};
  if (auto* rt = p->GetComponent<RectTransform>()) return rt->CanvasRect();
  if (auto* canvas = p->GetComponent<Canvas>()) return canvas->CanvasRect();
  return {};
}
}  // namespace

Rect RectTransform::LayoutRect() const {
  Rect parent = ParentCanvasRect(GetNode());
  float ax0 = parent.x + anchorMin.x * parent.width, ay0 = parent.y + anchorMin.y * parent.height;
  float ax1 = parent.x + anchorMax.x * parent.width, ay1 = parent.y + anchorMax.y * parent.height;
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::CanvasRect() const {
  Rect r = LayoutRect();
  Vec3 s = GetNode().LocalScale();
  if (s.x == 1.0f && s.y == 1.0f) return r;
  float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
  float w = r.width * s.x, h = r.height * s.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
  float k = canvas ? canvas->ScaleFactor() : 1.0f;
  Rect r = CanvasRect();
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

float Canvas::ScaleFactor() const {
  const Input& in = GetEngine().GetInput();
  return static_cast<float>(in.ScreenWidth()) / REFERENCE_WIDTH;
}

Rect Canvas::CanvasRect() const {
  const Input& in = GetEngine().GetInput();
  float k = static_cast<float>(in.ScreenWidth()) / REFERENCE_WIDTH;
  return {0, 0, REFERENCE_WIDTH, static_cast<float>(in.ScreenHeight()) / k};
}

}  // namespace qb
