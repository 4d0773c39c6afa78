// The restore brush's spatial index: a uniform grid over the points a strike measures
// against (true positions, and crumpled ones when the collider follows the deformed
// shape). A query returns every vertex that could be within reach, never missing one:
// the box it searches is widened past what float rounding in the brush's own distance
// test could accept, so testing the candidates exactly touches the same vertices as
// testing every vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"

namespace qb {

class BrushGrid {
 public:
  // Indexes every vertex at a[v] and, when b is given, at b[v] too. cellSize is a hint
  // (the usual brush radius); the grid keeps its cell count near the vertex count.
  void Build(const std::vector<Vec3>& a, const std::vector<Vec3>* b, float cellSize);
  // Appends to out, once each (in no particular order), every vertex with an indexed
  // point that may lie within radius of p.
  void Query(const Vec3& p, float radius, std::vector<int>& out);
  int VertexCount() const { return _n; }

 private:
  int CellCoord(float x, int axis) const;

  int _n = 0;
  Vec3 _origin;
  float _inv = 1.0f;
  int _dim[3] = {0, 0, 0};
  float _scale = 0.0f;  // largest coordinate magnitude: sets the rounding margin
  std::vector<std::int32_t> _cellStart;
  std::vector<std::int32_t> _entries;
  std::vector<std::uint32_t> _seen;
  std::uint32_t _stamp = 0;
};

}  // namespace qb
