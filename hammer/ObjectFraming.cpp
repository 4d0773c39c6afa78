/*
 * Fits the object under the pivot into the largest circle of screen that the interface leaves
 * free. Apply takes the object's radius from Measure, turns it into view tangents with
 * SphereTangents, and finds the circle with LargestFreeCircle, searching again only when the
 * layout differs from the stored one. The results go into the camera's frame, which is switched
 * off whenever one of these steps has no usable answer.
 */
#include "hammer/ObjectFraming.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace qb {

namespace {

// Zero when the point is inside. For a rect from 10 to 30 on both axes, the point (33, 34) is 3
// and 4 away, so 5.
float DistanceToRect(Vec2 p, const Rect& r) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
  return std::sqrt(dx * dx + dy * dy);
}

float FreeRadius(Vec2 p, const Rect& area, const std::vector<Rect>& keepClear) {
  float r = std::min({p.x - area.x, area.x + area.width - p.x, p.y - area.y, area.y + area.height - p.y});
  for (const Rect& k : keepClear) r = std::min(r, DistanceToRect(p, k));
  // A point outside the area or under a kept-clear rect gets 0, never a negative radius.
  return std::max(r, 0.0f);
}

// The best centre on a grid of n x n steps over the box: the largest radius, and of
// those within a pixel of it the one nearest the middle of all of them.
ScreenCircle Search(const Rect& box, int n, const Rect& area, const std::vector<Rect>& keepClear) {
  std::vector<ScreenCircle> all;
  float best = 0.0f;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const Vec2 p{box.x + box.width * static_cast<float>(i) / static_cast<float>(n),
                   box.y + box.height * static_cast<float>(j) / static_cast<float>(n)};
      const float r = FreeRadius(p, area, keepClear);
      all.push_back({p, r});
      best = std::max(best, r);
    }
  // Many centres can tie. In an empty 100 by 200 area, radius 50 fits from (50, 50) to (50, 150);
  // the middle of that span, (50, 100), wins instead of whichever came first.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const ScreenCircle& c : all)
    if (c.radius >= best - 1.0f) {
      lo = {std::min(lo.x, c.centre.x), std::min(lo.y, c.centre.y)};
      hi = {std::max(hi.x, c.centre.x), std::max(hi.y, c.centre.y)};
    }
  const Vec2 middle = (lo + hi) * 0.5f;
  ScreenCircle pick;
  float nearest = 1e30f;
  for (const ScreenCircle& c : all) {
    if (c.radius < best - 1.0f) continue;
    const float d = (c.centre - middle).SqrMagnitude();
    if (d < nearest) nearest = d, pick = c;
  }
  return pick;
}

// Finds where the sphere's two edges fall along one axis, as tangents of the view angle. A sphere
// of radius 3 standing 5 straight ahead gives -0.75 and 0.75. Fails, leaving `lo` and `hi` alone,
// when the eye is inside the sphere or an edge lies 90 degrees or more off the axis, where the
// tangent no longer describes a point ahead.
bool Bounds1D(float along, float ahead, float radius, float& lo, float& hi) {
  const float d = std::sqrt(along * along + ahead * ahead);
  if (d <= radius) return false;
  const float a = std::atan2(along, ahead), h = std::asin(radius / d);
  constexpr float QUARTER = 1.5707963f;
  if (a - h <= -QUARTER || a + h >= QUARTER) return false;
  lo = std::tan(a - h);
  hi = std::tan(a + h);
  return true;
}

// A node is on its way out when it or an ancestor waits for its destroy.
bool Live(const Node& n) {
  for (const Node* p = &n; p; p = p->Parent())
    if (p->IsDestroyed()) return false;
  return n.ActiveInHierarchy();
}

// Activity is not checked, so a hidden graphic still reserves its space.
void CollectGraphics(const Node& n, std::vector<Rect>& out) {
  if (n.GetComponent<Graphic>())
    if (const auto* rect = n.GetComponent<RectTransform>()) {
      const Rect r = rect->ScreenRect();
      if (r.width > 0.0f && r.height > 0.0f) out.push_back(r);
    }
  for (int i = 0; i < n.ChildCount(); ++i) CollectGraphics(*n.Child(i), out);
}

bool SameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// Compares exactly and in order, which suits rects read from an unchanged hierarchy.
bool SameRects(const Rect& area, const std::vector<Rect>& keepClear, const Rect& area2, const std::vector<Rect>& keepClear2) {
  if (!SameRect(area, area2) || keepClear.size() != keepClear2.size()) return false;
  for (std::size_t i = 0; i < keepClear.size(); ++i)
    if (!SameRect(keepClear[i], keepClear2[i])) return false;
  return true;
}

}  // namespace

ScreenCircle LargestFreeCircle(const Rect& area, const std::vector<Rect>& keepClear) {
  if (!(area.width > 0.0f) || !(area.height > 0.0f)) return {area.Center(), 0.0f};
  constexpr int COARSE = 48, FINE = 24;
  ScreenCircle c = Search(area, COARSE, area, keepClear);
  const float sx = area.width / COARSE, sy = area.height / COARSE;
  // The second pass covers one coarse step either way in 24 steps, twelve times finer: for a
  // 960-pixel width, 20 pixels become about 1.7. Points of this box beyond the area score 0.
  const Rect around{c.centre.x - sx, c.centre.y - sy, 2.0f * sx, 2.0f * sy};
  ScreenCircle fine = Search(around, FINE, area, keepClear);
  // On a tie the coarse pick stays, as it was centred among candidates from the whole area.
  return fine.radius > c.radius ? fine : c;
}

bool SphereTangents(const Vec3& centre, float radius, Vec2& middle, float& halfExtent) {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (!Bounds1D(centre.x, centre.z, radius, x0, x1) || !Bounds1D(centre.y, centre.z, radius, y0, y1)) return false;
  // Off the axis a sphere's edges are not symmetric about its centre, so the middle is taken
  // between the edges. The larger of the two spans sets the extent, so both fit.
  middle = {0.5f * (x0 + x1), 0.5f * (y0 + y1)};
  halfExtent = 0.5f * std::max(x1 - x0, y1 - y0);
  return true;
}

std::vector<Rect> ObjectFraming::KeepClear() const {
  std::vector<Rect> out;
  if (!canvas) return out;
  for (int i = 0; i < canvas->ChildCount(); ++i) {
    const Node& group = *canvas->Child(i);
    if (std::find(keepClearGroups.begin(), keepClearGroups.end(), group.Name()) != keepClearGroups.end())
      CollectGraphics(group, out);
  }
  return out;
}

void ObjectFraming::Update() { Apply(); }

// Twice a frame: a turned screen or a new object is framed before anything aims or draws.
void ObjectFraming::LateUpdate() { Apply(); }

void ObjectFraming::OnDisable() {
  // Leaves the camera without a frame that nothing keeps up to date.
  if (camera) camera->frame.enabled = false;
}

void ObjectFraming::Measure() {
  const Node* newest = nullptr;
  // The last live child wins, so a new object takes over while the old one awaits its destroy.
  // With no live child the previous radius stays in use.
  for (int i = 0; i < pivot->ChildCount(); ++i)
    if (Live(*pivot->Child(i))) newest = pivot->Child(i);
  // The radius is read once per object, so later changes to its shape do not alter the framing.
  if (!newest || newest == _object || !radiusOf) return;
  const float r = radiusOf(*newest);
  if (!(r > 0.0f)) return;  // not built yet: keep framing the last one
  _object = newest;
  _radius = r;
}

void ObjectFraming::Apply() {
  if (!camera || !pivot || !area) return;  // a stage without a view frames nothing
  Measure();
  const Input& in = GetEngine().GetInput();
  const float w = static_cast<float>(in.ScreenWidth()), h = static_cast<float>(in.ScreenHeight());
  const auto* rect = area->GetComponent<RectTransform>();
  Vec2 middle;
  float half = 0.0f;
  // SphereTangents needs the centre relative to the eye, with z as the distance ahead.
  const Vec3 at = camera->ViewMatrix().MultiplyPoint3x4(pivot->Position());
  if (!rect || w <= 0.0f || h <= 0.0f || !(_radius > 0.0f) || !SphereTangents(at, _radius, middle, half)) {
    camera->frame.enabled = false;
    return;
  }
  // The search runs when the layout changes (a turned or resized screen), not per frame.
  const Rect areaRect = rect->ScreenRect();
  std::vector<Rect> keepClear = KeepClear();
  if (!SameRects(areaRect, keepClear, _laidOutArea, _laidOutKeepClear)) {
    _circle = LargestFreeCircle(areaRect, keepClear);
    _laidOutArea = areaRect;
    _laidOutKeepClear = std::move(keepClear);
  }
  // A margin of 0.1 turns a 400-pixel radius into 360; a margin of 1 or more leaves nothing and
  // switches the frame off.
  const float r = _circle.radius * (1.0f - margin);
  if (!(r > 0.0f)) {
    camera->frame.enabled = false;
    return;
  }
  camera->frame.enabled = true;
  // Fractions of the screen: on 1000 by 2000 pixels, centre (500, 1200) and r 400 give (0.1, 0.4,
  // 0.8, 0.4), a square in pixels though not in fractions.
  camera->frame.area = {(_circle.centre.x - r) / w, (_circle.centre.y - r) / h, 2.0f * r / w, 2.0f * r / h};
  // The centre and half extent are view tangents, unlike the area above.
  camera->frame.center = middle;
  camera->frame.halfExtent = half;
}

}  // namespace qb
