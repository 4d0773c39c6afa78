// A bounding-volume tree over a triangle mesh, for ray casts. It keeps its own copy of
// the positions and triangles. Refit updates the boxes over the triangles of vertices
// that moved and keeps the tree's shape; a ray then meets exactly the triangles a fresh
// build would, because boxes are only ever widened conservatively and the nearest hit
// is chosen by (distance, triangle index) whatever the traversal order.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/math/Vec3.h"

namespace qb {

class MeshBvh {
 public:
  struct Hit {
    float t = std::numeric_limits<float>::infinity();  // ray parameter: origin + dir * t
    int triangle = -1;
    Vec3 faceNormal;  // unnormalised Cross(b - a, c - a)
  };

  struct Node {
    Vec3 lo, hi;
    // Leaf: first and count into the triangle order. Inner: first = right child, the
    // left child follows the node at index + 1; count = 0.
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::int32_t parent = -1;
  };

  // Builds from scratch (binned surface-area split, up to 4 triangles a leaf).
  void Build(const std::vector<Vec3>& positions, const std::vector<int>& triangles);
  // Same triangles as the last build: copies the new positions and refits the boxes
  // over the triangles of the vertices whose positions changed. Returns how many
  // vertices moved, or -1, changing nothing, when more than maxMoved did (a tree built
  // for the old shape would then cast slowly; the caller rebuilds instead).
  int Refit(const std::vector<Vec3>& positions, int maxMoved);
  // The same refit when the caller knows which vertices may have moved (a superset is
  // fine): only those positions are copied and compared.
  void RefitVertices(const std::vector<Vec3>& positions, std::span<const int> vertices);
  bool SameTopology(const std::vector<Vec3>& positions, const std::vector<int>& triangles) const;
  void Clear();

  // Nearest triangle with t in [0, tMax]; both faces count. nodesVisited, when given,
  // receives how many tree nodes the cast opened (for tests and benchmarks).
  bool Raycast(const Vec3& origin, const Vec3& dir, float tMax, Hit& hit, int* nodesVisited = nullptr) const;
  // Every triangle tested, no tree: the reference for tests and benchmarks.
  bool RaycastBruteForce(const Vec3& origin, const Vec3& dir, float tMax, Hit& hit) const;

  bool Empty() const { return _nodes.empty(); }
  int TriangleCount() const { return static_cast<int>(_tris.size() / 3); }
  const std::vector<Node>& Nodes() const { return _nodes; }

 private:
  // Refits the leaves of the triangles of the listed (moved) vertices and the boxes above
  // them that change.
  void RefitMoved(std::span<const std::int32_t> moved);
  // Recomputes a leaf's box; false when it came out the same.
  bool RefitLeaf(int node);
  void TriangleBox(int tri, Vec3& lo, Vec3& hi) const;

  std::vector<Vec3> _positions;
  std::vector<int> _tris;            // the mesh's triangle list, as given
  std::vector<std::int32_t> _order;  // triangle indices in leaf order
  std::vector<Node> _nodes;
  std::vector<std::int32_t> _leafOf;        // triangle -> its leaf node
  std::vector<std::int32_t> _vertTriStart;  // vertex -> first entry in _vertTris
  std::vector<std::int32_t> _vertTris;      // triangles using each vertex, ascending
  // Scratch for refits, kept to avoid allocating per strike.
  std::vector<std::uint32_t> _nodeStamp;
  std::uint32_t _stamp = 0;
  std::vector<std::int32_t> _dirty;
};

}  // namespace qb
