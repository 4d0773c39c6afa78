// The eye of the 3D scene: field of view, clip planes and the colour the frame is
// cleared to. The camera looks down its node's +z with the node's +y up. The main
// camera is the first live, active and enabled Camera in creation order.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

class Engine;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color clearColor = Color::Rgb8(49, 77, 121);

  static Camera* Main(Engine& engine);

  // World to camera space (scale of the node is ignored).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // Screen pixels (origin bottom left) of the current screen size.
  Ray ScreenPointToRay(Vec2 screenPoint) const;
  // Screen pixels and the distance along the view axis (z); z <= 0 is behind the eye.
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  float Aspect() const;
};

}  // namespace qb
