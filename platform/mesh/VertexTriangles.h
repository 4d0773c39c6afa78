// For every vertex, the triangles that use it, in ascending triangle order: built in
// three passes (count per vertex, prefix sum, fill in triangle order), so walking a
// vertex's list visits its triangles in exactly the order a full scan of the triangle
// list would. A triangle that uses a vertex twice is listed twice, next to itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qb {

class VertexTriangles {
 public:
  // Indices outside [0, vertexCount) are ignored; a trailing partial triangle too.
  void Build(int vertexCount, const std::vector<int>& triangles);
  std::span<const std::int32_t> Of(int vertex) const {
    std::size_t v = static_cast<std::size_t>(vertex);
    return {_entries.data() + _start[v], static_cast<std::size_t>(_start[v + 1] - _start[v])};
  }
  int VertexCount() const { return _start.empty() ? 0 : static_cast<int>(_start.size()) - 1; }

 private:
  std::vector<std::int32_t> _start;
  std::vector<std::int32_t> _entries;
};

}  // namespace qb
