// Vertex-to-triangle adjacency in three passes.
#include "platform/mesh/VertexTriangles.h"

namespace qb {

void VertexTriangles::Build(int vertexCount, const std::vector<int>& triangles) {
  const std::size_t n = vertexCount > 0 ? static_cast<std::size_t>(vertexCount) : 0;
  const std::size_t usable = triangles.size() / 3 * 3;
  auto valid = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < n; };
  _start.assign(n + 1, 0);
  for (std::size_t k = 0; k < usable; ++k)
    if (valid(triangles[k])) ++_start[static_cast<std::size_t>(triangles[k]) + 1];
  for (std::size_t v = 0; v < n; ++v) _start[v + 1] += _start[v];
  _entries.resize(static_cast<std::size_t>(_start[n]));
  // Fill using each vertex's start as its cursor; afterwards every start has moved to
  // the next vertex's, so one shift puts them back.
  for (std::size_t k = 0; k < usable; ++k)
    if (valid(triangles[k]))
      _entries[static_cast<std::size_t>(_start[static_cast<std::size_t>(triangles[k])]++)] = static_cast<std::int32_t>(k / 3);
  for (std::size_t v = n; v > 0; --v) _start[v] = _start[v - 1];
  _start[0] = 0;
}

}  // namespace qb
