// The eye of the 3D scene: field of view, clip planes and the colour the frame is
// cleared to. The camera looks down its node's +z with the node's +y up. The main
// camera is the first live, active and enabled Camera in creation order.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Engine;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// Where the view is framed on screen. Off, the whole screen shows the view as the field
// of view makes it. On, a square of view directions `halfExtent` (the tangent of its half
// angle) either side of `center` (tangents right and up of the view axis) is fitted
// whole into `area` (fractions of the screen, origin bottom left) and centred in it;
// the rest of the screen shows more of the same view around it.
struct CameraFrame {
  bool enabled = false;
  Rect area{0.0f, 0.0f, 1.0f, 1.0f};
  Vec2 center;
  float halfExtent = 0.35f;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  CameraFrame frame;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color clearColor = Color::Rgb8(49, 77, 121);

  static Camera* Main(Engine& engine);

  // World to camera space (scale of the node is ignored).
  Mat4 ViewMatrix() const;
  // For a screen of this width / height, with the frame applied.
  Mat4 ProjectionMatrix(float aspect) const;
  // Screen pixels (origin bottom left) of the current screen size.
  Ray ScreenPointToRay(Vec2 screenPoint) const;
  // Screen pixels and the distance along the view axis (z); z <= 0 is behind the eye.
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  float Aspect() const;
};

}  // namespace qb
