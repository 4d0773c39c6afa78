/*
 * Runs a timed squash off a small clock: Give sets the age to zero, LateUpdate advances it, and
 * Depth turns it into a squash that Apply hands to the renderer. Once the age reaches `seconds`
 * the depth is 0 and the draw-over transform is cleared.
 */
#include "hammer/ObjectGive.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/mesh/MeshRenderer.h"

namespace qb {

namespace {

float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

Mat4 ObjectGive::Squash(const Vec3& pivot, const Vec3& axis, float depth) {
  // With depth 0.045 this is 0.955 along the axis and 1.0225 on the other two, and 0.955 * 1.0225
  // * 1.0225 is about 0.998 of the volume.
  const float along = 1.0f - depth, across = 1.0f + depth * 0.5f;
  // across on every axis, then along on `axis`: across * I + (along - across) * a a^T.
  Mat4 s;
  const float k = along - across;
  const float a[3] = {axis.x, axis.y, axis.z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) s.At(r, c) = (r == c ? across : 0.0f) + k * a[r] * a[c];
  return Mat4::Translate(pivot) * s * Mat4::Translate(-pivot);
}

void ObjectGive::Give(const Vec3& direction, float depth) {
  const Vec3 axis = direction.Normalized();
  if (axis == Vec3{} || depth <= 0.0f) return;
  // Read before the age and depth below change, while Depth still describes the previous give.
  _from = Depth();
  _axis = axis;
  _depth = depth;
  _age = 0.0f;
  Apply();
}

float ObjectGive::Depth() const {
  if (_age >= seconds || seconds <= 0.0f) return 0.0f;
  const float t = _age / seconds;
  if (t < inShare) return _from + (_depth - _from) * SmoothStep(t / inShare);
  return _depth * (1.0f - SmoothStep((t - inShare) / (1.0f - inShare)));
}

void ObjectGive::LateUpdate() {
  if (_age >= seconds) return;
  _age += GetTime().deltaTime;
  // The frame that crosses `seconds` still gets here, which is what clears the transform at the
  // end.
  Apply();
}

void ObjectGive::OnDisable() {
  _age = seconds;
  Apply();
}

void ObjectGive::Apply() {
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  const float d = Depth();
  if (d <= 0.0f)
    renderer->drawOver.reset();
  else
    renderer->drawOver = Squash(GetNode().Position(), _axis, d);
}

}  // namespace qb
