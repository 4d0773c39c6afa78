// Frames the level object into the part of the play screen the controls leave free: the
// largest circle inside the object area that keeps off the top bar, the answer row, the
// keys and the side buttons holds the object's bounding sphere about the pivot (crumpled
// and intact shapes both inside it). The view rig tilts about the pivot and the object
// only turns about it, so that sphere stands in the same place on screen at every tilt,
// sweep and turn, and whatever the object shows from any side stays inside the circle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Camera;
class Node;

// A circle on the screen, pixels, origin bottom left; radius 0 when nothing fits.
struct ScreenCircle {
  Vec2 centre;
  float radius = 0.0f;
};

// The largest circle inside `area` that overlaps none of `keepClear`; of circles within
// a pixel of the largest, the one nearest the area's centre, so a symmetric layout
// frames the object in its middle.
ScreenCircle LargestFreeCircle(const Rect& area, const std::vector<Rect>& keepClear);

// Where a sphere at `centre` (camera space: +z ahead, +x right, +y up) of this radius
// is seen: the middle of its outline and the largest half-width of it, both as
// tangents of the view angle. False when the eye is inside the sphere or it is behind.
bool SphereTangents(const Vec3& centre, float radius, Vec2& middle, float& halfExtent);

class ObjectFraming : public Component {
 public:
  // --- authored ---
  Camera* camera = nullptr;                  // optional: without it nothing is framed
  const Node* pivot = nullptr;               // optional: the node the level object turns on
  const Node* area = nullptr;                // optional: the screen part the object is seen in
  const Node* canvas = nullptr;              // optional: where the groups below are looked up
  std::vector<std::string> keepClearGroups;  // top-level groups under `canvas` to stay off
  // The radius, about the pivot, that the level object can reach in any of its shapes;
  // 0 while the object is not ready to be measured.
  std::function<float(const Node& object)> radiusOf;
  float margin = 0.04f;  // of the circle's radius, kept between the outline and its edge

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void Apply();

  ScreenCircle Circle() const { return _circle; }
  // The screen rectangles the object keeps off, as laid out now (shown or not).
  std::vector<Rect> KeepClear() const;

 private:
  void Measure();
  const Node* _object = nullptr;  // the object the radius was measured on
  float _radius = 0.0f;
  ScreenCircle _circle;
  Rect _laidOutArea{0, 0, -1, -1};  // what the circle was found for
  std::vector<Rect> _laidOutKeepClear;
};

}  // namespace qb
