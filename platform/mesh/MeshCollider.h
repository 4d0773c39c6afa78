// A collision shape made from a mesh: a bounding-volume tree over its triangles, in the
// node's local space (rays are brought into it through the node's transform). The
// shape is taken from the mesh when the mesh is assigned; later changes to the mesh
// are not seen until it is assigned again. Assigning a mesh with the same triangle
// list as the shape already holds only refits the boxes over the vertices that moved,
// which answers every ray exactly as a fresh build would.
#pragma once

#include <limits>
#include <memory>
#include <span>

#include "platform/core/Component.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshBvh.h"
#include "platform/mesh/RaycastHit.h"

namespace qb {

class PhysicsScene;

class MeshCollider : public Component {
 public:
  // How the last assignment updated the shape.
  enum class ShapeUpdate { None, Built, Refitted, Unchanged };

  MeshCollider() = default;
  ~MeshCollider() override;

  // Null clears the shape (rays pass through); the tree is kept so that assigning the
  // mesh again can refit it.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& SharedMesh() const { return _sharedMesh; }
  // Always builds a fresh tree (the straightforward path, for comparisons).
  void RebuildFrom(std::shared_ptr<const Mesh> mesh);
  // Assigning the same mesh again when its owner knows that only the listed vertices
  // can have moved since the shape was last taken and the triangles are unchanged (a
  // superset of the moved vertices is fine): refits from those alone, without comparing
  // the whole mesh. Anything else (another mesh, other counts) assigns in full.
  void SetSharedMeshMoved(std::shared_ptr<const Mesh> mesh, std::span<const int> vertices);

  // World-space ray against this shape alone; the nearest hit within maxDistance
  // (world units, direction of any non-zero length).
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity()) const;

  ShapeUpdate LastUpdate() const { return _lastUpdate; }
  const MeshBvh& Shape() const { return _bvh; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const Mesh> _sharedMesh;
  MeshBvh _bvh;
  bool _hasShape = false;  // false: cleared, rays pass through
  ShapeUpdate _lastUpdate = ShapeUpdate::None;
  PhysicsScene* _scene = nullptr;  // held from the first enable until destruction
  // The mesh the tree was last taken from (kept through a clear), for the hinted refit.
  std::shared_ptr<const Mesh> _lastShapeMesh;
  std::size_t _shapeVertexCount = 0;
};

}  // namespace qb
