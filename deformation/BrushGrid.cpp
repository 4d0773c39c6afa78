// The brush's uniform grid, stored as one array of vertex ids per cell (count, prefix
// sum, fill).
#include "deformation/BrushGrid.h"

#include <algorithm>
#include <cmath>

namespace qb {

int BrushGrid::CellCoord(float x, int axis) const {
  float f = (x - _origin[axis]) * _inv;
  if (!(f >= 0.0f)) return 0;  // also NaN
  if (f >= static_cast<float>(_dim[axis] - 1)) return _dim[axis] - 1;
  return static_cast<int>(f);
}

void BrushGrid::Build(const std::vector<Vec3>& a, const std::vector<Vec3>* b, float cellSize) {
  _n = static_cast<int>(a.size());
  _cellStart.clear();
  _entries.clear();
  _seen.assign(a.size(), 0u);
  _stamp = 0;
  if (_n == 0) return;
  Vec3 lo = a[0], hi = a[0];
  auto grow = [&](const std::vector<Vec3>& pts) {
    for (const Vec3& p : pts)
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
      }
  };
  grow(a);
  if (b) grow(*b);
  if (!(std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.y) &&
        std::isfinite(hi.z)))
    lo = hi = Vec3{};
  Vec3 ext = hi - lo;
  // Finite ends can still be further apart than a float holds (a crumple with a huge
  // deviance); no cell size would fit the budget, so such a cloud gets one cell too.
  if (!(std::isfinite(ext.x) && std::isfinite(ext.y) && std::isfinite(ext.z))) lo = hi = ext = Vec3{};
  _origin = lo;
  _scale = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y), std::fabs(hi.z)});
  float largest = std::max({ext.x, ext.y, ext.z, 1e-6f});
  float cs = cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : largest / 16.0f;
  // Keep the cell count within a few times the vertex count.
  const double budget = 4.0 * static_cast<double>(_n) + 64.0;
  for (;;) {
    double cells = 1.0;
    for (int k = 0; k < 3; ++k) cells *= std::floor(static_cast<double>(ext[k]) / cs) + 1.0;
    if (cells <= budget) break;
    cs *= 1.5f;
  }
  _inv = 1.0f / cs;
  for (int k = 0; k < 3; ++k) _dim[k] = static_cast<int>(std::floor(ext[k] / cs)) + 1;
  const std::size_t cellCount =
      static_cast<std::size_t>(_dim[0]) * static_cast<std::size_t>(_dim[1]) * static_cast<std::size_t>(_dim[2]);
  auto cellOf = [&](const Vec3& p) {
    return static_cast<std::size_t>(CellCoord(p.x, 0)) +
           static_cast<std::size_t>(_dim[0]) * (static_cast<std::size_t>(CellCoord(p.y, 1)) +
                                                static_cast<std::size_t>(_dim[1]) * static_cast<std::size_t>(CellCoord(p.z, 2)));
  };
  _cellStart.assign(cellCount + 1, 0);
  auto count = [&](const std::vector<Vec3>& pts) {
    for (const Vec3& p : pts) ++_cellStart[cellOf(p) + 1];
  };
  count(a);
  if (b) count(*b);
  for (std::size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
  _entries.resize(static_cast<std::size_t>(_cellStart[cellCount]));
  std::vector<std::int32_t> fill(_cellStart.begin(), _cellStart.end() - 1);
  auto place = [&](const std::vector<Vec3>& pts) {
    for (std::size_t v = 0; v < pts.size(); ++v)
      _entries[static_cast<std::size_t>(fill[cellOf(pts[v])]++)] = static_cast<std::int32_t>(v);
  };
  place(a);
  if (b) place(*b);
}

void BrushGrid::Query(const Vec3& p, float radius, std::vector<int>& out) {
  if (_n == 0) return;
  float r = std::fabs(radius);
  if (r != r) return;  // a NaN radius reaches nothing: its squared distance test fails
  // The margin covers the rounding of the brush's squared-distance test (relative to
  // the radius) and of the coordinates themselves (relative to their magnitude).
  float scale = std::max({_scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  float reach = r * 1.001f + scale * 1e-5f + 1e-30f;
  int lo[3], hi[3];
  bool everything = !std::isfinite(reach) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
  if (!everything) {
    double cells = 1.0;
    for (int k = 0; k < 3; ++k) {
      lo[k] = CellCoord(p[k] - reach, k);
      hi[k] = CellCoord(p[k] + reach, k);
      cells *= hi[k] - lo[k] + 1;
    }
    // A brush wider than the model: walking cells would cost more than taking all.
    everything = cells * 2.0 > static_cast<double>(_cellStart.size());
  }
  if (everything) {
    for (int v = 0; v < _n; ++v) out.push_back(v);
    return;
  }
  if (++_stamp == 0) {
    std::fill(_seen.begin(), _seen.end(), 0u);
    _stamp = 1;
  }
  for (int z = lo[2]; z <= hi[2]; ++z)
    for (int y = lo[1]; y <= hi[1]; ++y) {
      std::size_t row = static_cast<std::size_t>(_dim[0]) *
                        (static_cast<std::size_t>(y) + static_cast<std::size_t>(_dim[1]) * static_cast<std::size_t>(z));
      for (std::int32_t e = _cellStart[row + static_cast<std::size_t>(lo[0])];
           e < _cellStart[row + static_cast<std::size_t>(hi[0]) + 1]; ++e) {
        std::int32_t v = _entries[static_cast<std::size_t>(e)];
        if (_seen[static_cast<std::size_t>(v)] != _stamp) {
          _seen[static_cast<std::size_t>(v)] = _stamp;
          out.push_back(v);
        }
      }
    }
}

}  // namespace qb
