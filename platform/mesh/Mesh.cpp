#include "platform/mesh/Mesh.h"

namespace qb {

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sum(vertices.size());
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  normals.resize(vertices.size());
  for (std::size_t i = 0; i < sum.size(); ++i) normals[i] = sum[i].Normalized();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _bounds = {};
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = Vec3::Min(lo, v);
    hi = Vec3::Max(hi, v);
  }
  _bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace qb
