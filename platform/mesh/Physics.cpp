// Ray casts over the engine's enabled mesh colliders.
#include "platform/mesh/Physics.h"

#include "platform/core/Engine.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/PhysicsScene.h"

namespace qb {

bool Physics::Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) {
  PhysicsScene* scene = engine.GetModule<PhysicsScene>();
  if (!scene) return false;
  bool found = false;
  RaycastHit best;
  float limit = maxDistance;
  for (MeshCollider* c : scene->Colliders()) {
    if (!c->IsActiveAndEnabled()) continue;
    RaycastHit h;
    // best.distance starts at 0, so !found lets the first hit in. Later hits may lie exactly at
    // the limit, and the strict < then keeps the earlier collider.
    if (c->Raycast(origin, direction, h, limit) && (!found || h.distance < best.distance)) {
      best = h;
      // After a hit at 5, later colliders search only up to 5.
      limit = h.distance;
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

}  // namespace qb
