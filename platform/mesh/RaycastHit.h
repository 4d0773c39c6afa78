// What a ray cast reports: where it met a collider, the surface normal there, and
// which node and collider it met.
#pragma once

#include "platform/math/Vec3.h"

namespace qb {

class Node;
class MeshCollider;

struct RaycastHit {
  Vec3 point;             // world space
  Vec3 normal;            // world space, unit length, facing back along the ray
  float distance = 0.0f;  // world units from the ray's origin
  Node* node = nullptr;   // the collider's node
  MeshCollider* collider = nullptr;
  int triangleIndex = -1;  // index of the triangle hit (its corners are triangles[3i..3i+2])
};

}  // namespace qb
