// A triangle mesh: positions, normals, uv channel 0, vertex colours and a triangle
// index list, with bounds. Copies are deep. `UploadMeshData` marks the data changed so
// the renderer re-uploads it (its version counter moves on).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

struct Bounds {
  Vec3 center;
  Vec3 extents;
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
};

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;  // three indices per triangle

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  // Smooth normals: each vertex index gets the normalised sum of the face normals of
  // the triangles that use it.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return _bounds; }
  // Tells the renderer the data changed.
  void UploadMeshData() { ++_version; }
  std::uint64_t Version() const { return _version; }

 private:
  Bounds _bounds;
  std::uint64_t _version = 1;
};

}  // namespace qb
