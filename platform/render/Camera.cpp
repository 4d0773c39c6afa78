/*
 * Builds view and projection matrices from the node's pose and the lens fields, and maps between
 * screen points and world space with them. Both directions use the same two matrices and the
 * input's current screen size, so a frame that shifts the picture shifts picking with it. No
 * matrix is stored; each call computes its own.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace qb {

Camera* Camera::Main(Engine& engine) {
  for (Camera* c : engine.FindObjectsOfType<Camera>())
    if (c->Enabled() && c->GetNode().IsLive()) return c;
  return nullptr;
}

Mat4 Camera::ViewMatrix() const {
  const Node& n = GetNode();
  // Unit scale keeps the node's own scaling out of the view.
  return Mat4::TRS(n.Position(), n.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  Mat4 p = Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
  const Rect& a = frame.area;
  if (!frame.enabled || !(aspect > 0.0f) || !(frame.halfExtent > 0.0f) || !(a.width > 0.0f) || !(a.height > 0.0f)) return p;
  // In screen heights: the area's shorter side holds the square of directions.
  const float side = std::min(a.width * aspect, a.height);
  // With aspect 2, an area 0.25 wide and 1 high, and halfExtent 1, side is 0.5, sx 0.25 and sy
  // 0.5: equal scale in pixels.
  const float sx = side / (frame.halfExtent * aspect), sy = side / frame.halfExtent;
  // The area's centre in clip units: x 0.5 and width 0.5 give 0.5, the middle of the right half.
  const float ox = 2.0f * a.x + a.width - 1.0f, oy = 2.0f * a.y + a.height - 1.0f;
  // Clip x = sx * x + bx * z, so x / w = sx * (x / z) + bx with w = z.
  p.At(0, 0) = sx;
  p.At(0, 2) = ox - frame.center.x * sx;
  p.At(1, 1) = sy;
  p.At(1, 2) = oy - frame.center.y * sy;
  return p;
}

float Camera::Aspect() const {
  const Input& in = GetEngine().GetInput();
  return in.ScreenHeight() > 0 ? static_cast<float>(in.ScreenWidth()) / static_cast<float>(in.ScreenHeight()) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vec2 p) const {
  const Input& in = GetEngine().GetInput();
  float w = static_cast<float>(in.ScreenWidth()), h = static_cast<float>(in.ScreenHeight());
  Mat4 inv = (ProjectionMatrix(Aspect()) * ViewMatrix()).Inverse();
  float nx = w > 0 ? p.x / w * 2.0f - 1.0f : 0.0f;
  float ny = h > 0 ? p.y / h * 2.0f - 1.0f : 0.0f;
  // The ray starts on the near plane, not at the camera's position.
  Vec3 nearPoint = inv.MultiplyPoint({nx, ny, -1.0f});
  Vec3 farPoint = inv.MultiplyPoint({nx, ny, 1.0f});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Input& in = GetEngine().GetInput();
  Vec3 view = ViewMatrix().MultiplyPoint3x4(world);
  Vec4 clip = ProjectionMatrix(Aspect()) * Vec4{view.x, view.y, view.z, 1.0f};
  // Dividing by zero w is avoided; callers still get the view depth in z.
  if (clip.w == 0.0f) return {0, 0, view.z};
  float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return {(nx + 1.0f) * 0.5f * static_cast<float>(in.ScreenWidth()), (ny + 1.0f) * 0.5f * static_cast<float>(in.ScreenHeight()),
          view.z};
}

}  // namespace qb
