// The give of a struck object: for a few frames its picture squashes along the blow and
// bulges a little across it, then eases back. Only the drawing moves (the renderer's
// draw-over transform): the mesh, the collider, the aim ray and the brush see the
// object where it is, so no strike lands otherwise for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

namespace qb {

class ObjectGive : public Component {
 public:
  float seconds = 0.13f;  // the whole give, in and back
  float inShare = 0.25f;  // of it spent pressing in; the rest eases back out

  // A blow travelling along `direction` (world space), pressing in by `depth` (a share
  // of the object's size along it). A new blow starts the give again from where it is.
  void Give(const Vec3& direction, float depth);
  // The squash now: 0 at rest.
  float Depth() const;

  void LateUpdate() override;
  void OnDisable() override;

  // The squash along unit `axis` by `depth` about world point `pivot`, keeping the
  // volume about the same (the bulge across is half the squash).
  static Mat4 Squash(const Vec3& pivot, const Vec3& axis, float depth);

 private:
  void Apply();
  Vec3 _axis = Vec3::Up();
  float _depth = 0.0f;
  float _from = 0.0f;  // the squash when the blow came, so a quick second blow does not jump
  float _age = 1e9f;
};

}  // namespace qb
