// Ray casts against the scene's collision shapes: every live, active MeshCollider of
// the engine. A ray is unlimited unless a maximum distance is given; the nearest hit
// wins, and exact ties go to the collider enabled first, then to the lowest triangle
// index, so the answer never depends on how a shape's tree happens to be built.
#pragma once

#include <limits>

#include "platform/math/Vec3.h"
#include "platform/mesh/RaycastHit.h"

namespace qb {

class Engine;

class Physics {
 public:
  // direction need not be unit length; a zero direction hits nothing. Triangles are hit
  // from either side. Returns false (and leaves hit alone) when nothing is met.
  static bool Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace qb
