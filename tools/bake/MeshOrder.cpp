// Vertex-cache and first-use order through meshoptimizer.
#include "tools/bake/MeshOrder.h"

#include <cstdint>
#include <vector>

#include <meshoptimizer.h>

namespace qb::bake {

namespace {

template <typename T>
void Permute(std::vector<T>& values, const std::vector<std::uint32_t>& newIndexOf) {
  if (values.size() != newIndexOf.size()) return;
  std::vector<T> moved(values.size());
  for (std::size_t v = 0; v < values.size(); ++v) moved[newIndexOf[v]] = values[v];
  values = std::move(moved);
}

}  // namespace

void OrderForLocality(Mesh& mesh) {
  const std::size_t n = mesh.vertices.size();
  if (n == 0 || mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) return;
  std::vector<std::uint32_t> indices(mesh.triangles.size());
  for (std::size_t k = 0; k < indices.size(); ++k) {
    if (mesh.triangles[k] < 0 || static_cast<std::size_t>(mesh.triangles[k]) >= n) return;
    indices[k] = static_cast<std::uint32_t>(mesh.triangles[k]);
  }
  std::vector<std::uint32_t> ordered(indices.size());
  // The strip-like cache order: each triangle mostly shares an edge with the one before,
  // which the triangle codec stores in the fewest bits (a fifth less than the order for a
  // GPU's vertex cache, and the vertices' first uses follow the strip, which the vertex
  // codec likes too).
  meshopt_optimizeVertexCacheStrip(ordered.data(), indices.data(), indices.size(), n);
  std::vector<std::uint32_t> newIndexOf(n);
  const std::size_t used = meshopt_optimizeVertexFetchRemap(newIndexOf.data(), ordered.data(), ordered.size(), n);
  std::uint32_t unused = static_cast<std::uint32_t>(used);
  for (std::uint32_t& r : newIndexOf)
    if (r == ~0u) r = unused++;

  for (std::size_t k = 0; k < ordered.size(); ++k) mesh.triangles[k] = static_cast<int>(newIndexOf[ordered[k]]);
  Permute(mesh.vertices, newIndexOf);
  Permute(mesh.normals, newIndexOf);
  Permute(mesh.uv, newIndexOf);
  Permute(mesh.colors, newIndexOf);
  Permute(mesh.paint, newIndexOf);
  mesh.RecalculateBounds();
}

}  // namespace qb::bake
