// The procedural shapes. Split vertices take their positions from the same expression
// as their mates, so they are exactly equal.
#include "platform/mesh/MeshShapes.h"

#include <cmath>

#include "platform/math/MathF.h"

namespace qb {

Mesh MeshShapes::Triangle() {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m.uv = {{0, 0}, {0, 1}, {1, 0}};
  m.triangles = {0, 1, 2};
  m.RecalculateBounds();
  return m;
}

Mesh MeshShapes::Cube24(const Vec3& c, float h) {
  Mesh m;
  // Each face: its normal n and two axes s, t with Cross(s, t) = n, so that
  // Cross(b - a, c - a) points out of the cube.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 n = f[0], s = f[1], t = f[2];
    const int base = m.VertexCount();
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners) {
      m.vertices.push_back(c + (n + s * k[0] + t * k[1]) * h);
      m.normals.push_back(n);
      m.uv.push_back({(k[0] + 1) * 0.5f, (k[1] + 1) * 0.5f});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
  }
  m.RecalculateBounds();
  return m;
}

Mesh MeshShapes::UvSphere(int rings, int segments, float radius, const Vec3& c) {
  Mesh m;
  for (int i = 0; i <= rings; ++i) {
    float theta = PI * static_cast<float>(i) / static_cast<float>(rings);
    float st = std::sin(theta), ct = std::cos(theta);
    if (i == 0) st = 0.0f, ct = 1.0f;
    if (i == rings) st = 0.0f, ct = -1.0f;
    for (int j = 0; j <= segments; ++j) {
      // The seam column reuses column 0's angle: the same expression, the same bits.
      float phi = 2.0f * PI * static_cast<float>(j % segments) / static_cast<float>(segments);
      Vec3 n{st * std::cos(phi), ct, st * std::sin(phi)};
      m.vertices.push_back(c + n * radius);
      m.normals.push_back(n);
      m.uv.push_back(
          {static_cast<float>(j) / static_cast<float>(segments), 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
  }
  const int row = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      int a = i * row + j, b = a + 1, d = a + row, e = d + 1;
      // Wound so Cross(b - a, c - a) points outwards; the pole rows get one triangle per
      // quad (the other would be degenerate).
      if (i != 0) m.triangles.insert(m.triangles.end(), {a, b, d});
      if (i != rings - 1) m.triangles.insert(m.triangles.end(), {b, e, d});
    }
  m.RecalculateBounds();
  return m;
}

Mesh MeshShapes::SphereWithVertices(int vertexCount, float radius) {
  // (rings + 1)(2 rings + 1) ~ vertexCount.
  int rings = std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertexCount) / 2.0))));
  return UvSphere(rings, 2 * rings, radius);
}

Mesh MeshShapes::Merge(const Mesh& a, const Mesh& b) {
  Mesh m = a;
  const int shift = a.VertexCount();
  m.vertices.insert(m.vertices.end(), b.vertices.begin(), b.vertices.end());
  m.normals.insert(m.normals.end(), b.normals.begin(), b.normals.end());
  m.uv.insert(m.uv.end(), b.uv.begin(), b.uv.end());
  m.colors.insert(m.colors.end(), b.colors.begin(), b.colors.end());
  for (int i : b.triangles) m.triangles.push_back(i + shift);
  m.RecalculateBounds();
  return m;
}

}  // namespace qb
