// The mesh collider: shape updates (build or refit) and the world-space ray cast.
#include "platform/mesh/MeshCollider.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/mesh/PhysicsScene.h"

namespace qb {

MeshCollider::~MeshCollider() {
  // Engine teardown destroys nodes without disabling their components first.
  if (_scene) {
    _scene->Remove(this);
    _scene->Release();
  }
}

void MeshCollider::OnEnable() {
  if (!_scene) _scene = &PhysicsScene::Acquire(GetEngine());
  _scene->Add(this);
}

void MeshCollider::OnDisable() {
  if (_scene) _scene->Remove(this);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  _sharedMesh = std::move(mesh);
  if (!_sharedMesh) {
    _hasShape = false;
    _lastUpdate = ShapeUpdate::None;
    return;
  }
  _hasShape = true;
  const Mesh& m = *_sharedMesh;
  if (_bvh.SameTopology(m.vertices, m.triangles)) {
    // A strike moves a handful of vertices: refit. A change of most of the shape (the
    // crumple itself) is better served by a tree built for the new shape.
    int moved = _bvh.Refit(m.vertices, static_cast<int>(m.vertices.size() / 4));
    if (moved >= 0) {
      _lastUpdate = moved == 0 ? ShapeUpdate::Unchanged : ShapeUpdate::Refitted;
      _lastShapeMesh = _sharedMesh;
      return;
    }
  }
  _bvh.Build(m.vertices, m.triangles);
  _lastUpdate = ShapeUpdate::Built;
  _lastShapeMesh = _sharedMesh;
  _shapeVertexCount = m.vertices.size();
}

void MeshCollider::SetSharedMeshMoved(std::shared_ptr<const Mesh> mesh, std::span<const int> vertices) {
  if (!mesh || mesh != _lastShapeMesh || _bvh.Empty() || mesh->vertices.size() != _shapeVertexCount ||
      mesh->triangles.size() / 3 != static_cast<std::size_t>(_bvh.TriangleCount())) {
    SetSharedMesh(std::move(mesh));
    return;
  }
  _sharedMesh = std::move(mesh);
  _hasShape = true;
  _bvh.RefitVertices(_sharedMesh->vertices, vertices);
  _lastUpdate = ShapeUpdate::Refitted;
}

void MeshCollider::RebuildFrom(std::shared_ptr<const Mesh> mesh) {
  _sharedMesh = std::move(mesh);
  _hasShape = static_cast<bool>(_sharedMesh);
  if (!_hasShape) {
    _lastUpdate = ShapeUpdate::None;
    return;
  }
  _bvh.Build(_sharedMesh->vertices, _sharedMesh->triangles);
  _lastUpdate = ShapeUpdate::Built;
  _lastShapeMesh = _sharedMesh;
  _shapeVertexCount = _sharedMesh->vertices.size();
}

bool MeshCollider::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const {
  if (!_hasShape || _bvh.Empty()) return false;
  float len = direction.Magnitude();
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  Vec3 dir = direction / len;
  // The tree is in the node's local space. An affine map keeps the ray parameter, so
  // with a unit world direction the local t is the world distance.
  const Node& node = GetNode();
  Mat4 toWorld = node.LocalToWorldMatrix();
  Mat4 toLocal = toWorld.Inverse();
  Vec3 lo = toLocal.MultiplyPoint3x4(origin);
  Vec3 ld = toLocal.MultiplyVector(dir);
  MeshBvh::Hit h;
  if (!_bvh.Raycast(lo, ld, maxDistance, h)) return false;
  // Normals go to world space through the inverse transpose (non-uniform scale).
  Mat4 normalToWorld = toLocal.Transposed();
  Vec3 n = normalToWorld.MultiplyVector(h.faceNormal).Normalized();
  if (Vec3::Dot(n, dir) > 0.0f) n = -n;
  hit.point = origin + dir * h.t;
  hit.normal = n;
  hit.distance = h.t;
  hit.node = const_cast<Node*>(&node);
  hit.collider = const_cast<MeshCollider*>(this);
  hit.triangleIndex = h.triangle;
  return true;
}

}  // namespace qb
