// A triangle mesh: positions, normals, uv channel 0, vertex colours and a triangle
// index list, with bounds. Copies are deep and copy the data only (a copy has not been
// uploaded yet and has no listener).
//
// Uploading: `UploadMeshData` pushes the current arrays to the renderer at once, as a
// GPU upload would: the mesh keeps that snapshot (`Uploaded()`), moves its version
// counter on and tells the upload listener, so the data may change afterwards without
// changing what is drawn. A renderer draws `Uploaded()` when it is there and the live
// arrays otherwise, and re-reads when `Version()` has moved.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

class VertexTriangles;

struct Bounds {
  Vec3 center;
  Vec3 extents;
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
};

// The arrays of a mesh as they were last pushed to the renderer.
struct MeshArrays {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
};

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  // The surface's own colours, as the model was painted. The game never changes them
  // (vertex colours may carry game state, such as the remaining deformation), so a
  // renderer that draws painted models reads these.
  std::vector<Color> paint;
  std::vector<int> triangles;  // three indices per triangle

  // Told after every upload; `changed` lists the vertices whose position, normal or
  // colour may differ from the previous upload, or is empty with `all` set.
  using UploadListener = std::function<void(const Mesh& mesh, std::span<const int> changed, bool all)>;

  Mesh() = default;
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&&) = default;
  Mesh& operator=(Mesh&&) = default;

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  // Smooth normals: each vertex index gets the normalised sum of the face normals
  // Cross(b - a, c - a) of the triangles that use it, added in triangle order; split
  // vertices are not merged.
  void RecalculateNormals();
  // The same for the listed vertices only, through a vertex-to-triangle adjacency of
  // this mesh's triangles: the same sums in the same order, so the same bits.
  void RecalculateNormals(std::span<const int> vertexList, const VertexTriangles& adjacency);
  void RecalculateBounds();
  const Bounds& GetBounds() const { return _bounds; }

  // Pushes every array to the renderer.
  void UploadMeshData();
  // Pushes the positions, normals and colours of the listed vertices only; the caller
  // vouches that nothing else changed since the last upload. Falls back to a full
  // upload when there was none or the sizes changed.
  void UploadMeshData(std::span<const int> changedVertices);
  std::uint64_t Version() const { return _version; }
  // Null until the first upload.
  const MeshArrays* Uploaded() const { return _uploadedValid ? &_uploaded : nullptr; }
  void SetUploadListener(UploadListener listener) { _listener = std::move(listener); }

 private:
  Bounds _bounds;
  std::uint64_t _version = 1;
  MeshArrays _uploaded;
  bool _uploadedValid = false;
  UploadListener _listener;
};

}  // namespace qb
