// Mesh copies, smooth normals (whole mesh or a vertex list) and the upload snapshot.
#include "platform/mesh/Mesh.h"

#include "platform/mesh/VertexTriangles.h"

namespace qb {

// Derives normals and bounds from the live arrays, and publishes those arrays as a snapshot with a
// version step and a listener call. An upload copies whatever the arrays hold, so normals must be
// recalculated before it to be included. A copy-constructed mesh takes the data and bounds but
// starts with no snapshot or listener.
Mesh::Mesh(const Mesh& o)
    : vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      paint(o.paint),
      triangles(o.triangles),
      _bounds(o._bounds) {}

// The target keeps its own snapshot, version and listener, so Uploaded() still shows the old data
// until the next upload.
Mesh& Mesh::operator=(const Mesh& o) {
  if (this != &o) {
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    colors = o.colors;
    paint = o.paint;
    triangles = o.triangles;
    _bounds = o._bounds;
  }
  return *this;
}

namespace {
// t is an offset into the index list, not a triangle number. The result is left unnormalised: its
// length is twice the triangle's area, so larger faces weigh more in a vertex's sum.
inline Vec3 FaceNormal(const std::vector<Vec3>& p, const std::vector<int>& tris, std::size_t t) {
  const Vec3& a = p[static_cast<std::size_t>(tris[t])];
  return Vec3::Cross(p[static_cast<std::size_t>(tris[t + 1])] - a, p[static_cast<std::size_t>(tris[t + 2])] - a);
}
}  // namespace

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sum(vertices.size());
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    Vec3 n = FaceNormal(vertices, triangles, t);
    sum[static_cast<std::size_t>(triangles[t])] += n;
    sum[static_cast<std::size_t>(triangles[t + 1])] += n;
    sum[static_cast<std::size_t>(triangles[t + 2])] += n;
  }
  normals.resize(vertices.size());
  for (std::size_t i = 0; i < sum.size(); ++i) normals[i] = sum[i].Normalized();
}

void Mesh::RecalculateNormals(std::span<const int> vertexList, const VertexTriangles& adjacency) {
  normals.resize(vertices.size());
  for (int v : vertexList) {
    Vec3 sum;
    for (std::int32_t tri : adjacency.Of(v)) sum += FaceNormal(vertices, triangles, static_cast<std::size_t>(tri) * 3);
    normals[static_cast<std::size_t>(v)] = sum.Normalized();
  }
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _bounds = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = Vec3::Min(lo, v);
    hi = Vec3::Max(hi, v);
  }
  _bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::UploadMeshData() {
  _uploaded.vertices = vertices;
  _uploaded.normals = normals;
  _uploaded.uv = uv;
  _uploaded.colors = colors;
  _uploaded.triangles = triangles;
  _uploadedValid = true;
  ++_version;
  if (_listener) _listener(*this, {}, true);
}

void Mesh::UploadMeshData(std::span<const int> changed) {
  // Patching single entries needs an earlier snapshot of matching sizes; uv and triangles are not
  // compared.
  if (!_uploadedValid || _uploaded.vertices.size() != vertices.size() || _uploaded.normals.size() != normals.size() ||
      _uploaded.colors.size() != colors.size()) {
    UploadMeshData();
    return;
  }
  for (int v : changed) {
    std::size_t i = static_cast<std::size_t>(v);
    _uploaded.vertices[i] = vertices[i];
    // Normals or colours may be absent or shorter than the vertices, so each index is checked
    // first.
    if (i < normals.size()) _uploaded.normals[i] = normals[i];
    if (i < colors.size()) _uploaded.colors[i] = colors[i];
  }
  ++_version;
  if (_listener) _listener(*this, changed, false);
}

}  // namespace qb
