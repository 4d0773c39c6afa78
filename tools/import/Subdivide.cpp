#include "tools/import/Subdivide.h"

#include <map>
#include <utility>

namespace qb::import {

ImportedMesh Subdivided(const ImportedMesh& mesh) {
  ImportedMesh out = mesh;
  out.indices.clear();
  out.indices.reserve(mesh.indices.size() * 4);
  const bool uv = !mesh.uv.empty();
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midOf;
  auto mid = [&](std::uint32_t a, std::uint32_t b) {
    auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    auto [it, added] = midOf.try_emplace(key, static_cast<std::uint32_t>(out.positions.size()));
    if (added) {
      // a + b is the same float whichever comes first, so the seam's other side, made
      // from other vertices at the same two positions, lands on the same bits.
      out.positions.push_back((mesh.positions[a] + mesh.positions[b]) * 0.5f);
      Vec3 n = mesh.normals[a] + mesh.normals[b];
      const float m = n.Magnitude();
      out.normals.push_back(m > 0.0f ? n / m : mesh.normals[a]);
      const Color& ca = mesh.colors[a];
      const Color& cb = mesh.colors[b];
      out.colors.push_back(Color((ca.r + cb.r) * 0.5f, (ca.g + cb.g) * 0.5f, (ca.b + cb.b) * 0.5f, 1));
      if (uv) out.uv.push_back((mesh.uv[a] + mesh.uv[b]) * 0.5f);
    }
    return it->second;
  };
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const std::uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    out.indices.insert(out.indices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
  }
  return out;
}

}  // namespace qb::import
