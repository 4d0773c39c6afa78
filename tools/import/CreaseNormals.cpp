#include "tools/import/CreaseNormals.h"

#include <cmath>

namespace qb::import {

namespace {

// Normalized() treats anything shorter than 1e-5 as zero; the cross products of a
// detailed model's small faces are often that short and still point somewhere.
Vec3 Unit(const Vec3& v) {
  const float m = v.Magnitude();
  return m > 0.0f && std::isfinite(m) ? v / m : Vec3{};
}

}  // namespace

std::vector<Vec3> CreaseNormals(const std::vector<Vec3>& positions, const std::vector<int>& corners, float creaseDegrees) {
  const std::size_t triangles = corners.size() / 3;
  std::vector<Vec3> faceNormal(triangles);  // area-weighted
  for (std::size_t t = 0; t < triangles; ++t) {
    const Vec3& a = positions[static_cast<std::size_t>(corners[3 * t])];
    const Vec3& b = positions[static_cast<std::size_t>(corners[3 * t + 1])];
    const Vec3& c = positions[static_cast<std::size_t>(corners[3 * t + 2])];
    faceNormal[t] = Vec3::Cross(b - a, c - a);
  }

  // Corners by position, in triangle order (count, prefix sum, fill).
  std::vector<int> start(positions.size() + 1, 0);
  for (int p : corners) ++start[static_cast<std::size_t>(p) + 1];
  for (std::size_t p = 0; p < positions.size(); ++p) start[p + 1] += start[p];
  std::vector<int> fill(start.begin(), start.end() - 1);
  std::vector<int> cornersAt(corners.size());
  for (std::size_t k = 0; k < corners.size(); ++k)
    cornersAt[static_cast<std::size_t>(fill[static_cast<std::size_t>(corners[k])]++)] = static_cast<int>(k);

  const float cosLimit = std::cos(creaseDegrees * 3.14159265f / 180.0f);
  std::vector<Vec3> out(corners.size());
  std::vector<int> groupOf;
  std::vector<Vec3> seed, sum;
  for (std::size_t p = 0; p < positions.size(); ++p) {
    const int first = start[p], last = start[p + 1];
    groupOf.assign(static_cast<std::size_t>(last - first), -1);
    seed.clear();
    sum.clear();
    for (int i = first; i < last; ++i) {
      const Vec3& n = faceNormal[static_cast<std::size_t>(cornersAt[static_cast<std::size_t>(i)]) / 3];
      const Vec3 unit = Unit(n);
      int group = -1;
      if (unit.SqrMagnitude() == 0.0f) {
        group = seed.empty() ? -1 : 0;  // a sliver bends nothing: it joins the first group
      } else {
        for (std::size_t g = 0; g < seed.size() && group < 0; ++g)
          if (seed[g].SqrMagnitude() == 0.0f || Vec3::Dot(seed[g], unit) >= cosLimit) group = static_cast<int>(g);
      }
      if (group < 0) {
        group = static_cast<int>(seed.size());
        seed.push_back(unit);
        sum.push_back({});
      }
      if (seed[static_cast<std::size_t>(group)].SqrMagnitude() == 0.0f) seed[static_cast<std::size_t>(group)] = unit;
      sum[static_cast<std::size_t>(group)] += n;
      groupOf[static_cast<std::size_t>(i - first)] = group;
    }
    for (int i = first; i < last; ++i) {
      const std::size_t g = static_cast<std::size_t>(groupOf[static_cast<std::size_t>(i - first)]);
      Vec3 n = Unit(sum[g]);
      if (n.SqrMagnitude() == 0.0f) n = {0, 1, 0};  // only slivers meet here: any direction lights them alike
      out[static_cast<std::size_t>(cornersAt[static_cast<std::size_t>(i)])] = n;
    }
  }
  return out;
}

}  // namespace qb::import
