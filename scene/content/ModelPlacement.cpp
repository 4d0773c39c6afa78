#include "scene/content/ModelPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "deformation/DeformBakeSO.h"
#include "deformation/DeformationControl.h"
#include "platform/core/Node.h"
#include "platform/mesh/Mesh.h"

namespace qb {

namespace {

// The height at which the vertical line through (x, z) crosses the triangle, if it does.
bool CrossingHeight(const Vec3& a, const Vec3& b, const Vec3& c, float x, float z, float& y) {
  const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
  if (std::fabs(d) < 1e-12f) return false;  // seen edge-on from above
  const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / d;
  const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / d;
  if (u < 0.0f || v < 0.0f || u + v > 1.0f) return false;
  y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
  return true;
}

// Whether a ray from `from` along `dir` meets the triangle (Moller-Trumbore, both faces).
bool Meets(const Vec3& from, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = Vec3::Cross(dir, e2);
  const float det = Vec3::Dot(e1, p);
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = from - a;
  const float u = Vec3::Dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const Vec3 q = Vec3::Cross(s, e1);
  const float v = Vec3::Dot(dir, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  return Vec3::Dot(e2, q) * inv > 0.0f;
}

// Whether every aim line the player can take through the point meets the surface: the
// line through it, level or up to sixty degrees above or below level, at any bearing,
// meets a triangle on one side of the point or the other.
bool EveryAimMeets(const Mesh& mesh, const Vec3& point) {
  const auto& t = mesh.triangles;
  bool met[5][12] = {};
  for (int e = 0; e < 5; ++e)
    for (int k = 0; k < 12; ++k) {
      const float el = 0.5236f * static_cast<float>(e - 2), az = 0.5236f * static_cast<float>(k);
      const Vec3 dir{std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)};
      for (std::size_t i = 0; i + 2 < t.size() && !met[e][k]; i += 3)
        met[e][k] = Meets(point, dir, mesh.vertices[t[i]], mesh.vertices[t[i + 1]], mesh.vertices[t[i + 2]]);
    }
  for (int e = 0; e < 5; ++e)
    for (int k = 0; k < 12; ++k)
      if (!met[e][k] && !met[4 - e][(k + 6) % 12]) return false;
  return true;
}

}  // namespace

Vec3 PivotAnchor(const Mesh& mesh) {
  if (mesh.vertices.empty()) return {};
  Vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (const Vec3& p : mesh.vertices) {
    lo = Vec3::Min(lo, p);
    hi = Vec3::Max(hi, p);
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  // A box, a bin or a cup holds its middle: keep the object centred.
  if (EveryAimMeets(mesh, centre)) return centre;
  std::vector<float> ys;
  const auto& t = mesh.triangles;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    float y = 0.0f;
    if (CrossingHeight(mesh.vertices[t[i]], mesh.vertices[t[i + 1]], mesh.vertices[t[i + 2]], centre.x, centre.z, y))
      ys.push_back(y);
  }
  if (ys.empty()) return centre;
  std::sort(ys.begin(), ys.end());
  // Welded seams and shared edges report one crossing more than once.
  const float tolerance = (hi.y - lo.y) * 1e-4f;
  std::vector<float> unique;
  for (float y : ys)
    if (unique.empty() || y - unique.back() > tolerance) unique.push_back(y);
  float best = unique[0];
  auto consider = [&](float y) {
    if (std::fabs(y - centre.y) < std::fabs(best - centre.y)) best = y;
  };
  if (unique.size() % 2 == 0)
    for (std::size_t i = 0; i + 1 < unique.size(); i += 2) consider(0.5f * (unique[i] + unique[i + 1]));
  else
    for (float y : unique) consider(y);
  return {centre.x, best, centre.z};
}

float ReachRadius(const Node& object, const Vec3& centre) {
  const auto* d = object.GetComponentInChildren<DeformationControl>(true);
  if (!d || !d->_Mesh) return 0.0f;
  const Mat4 world = d->GetNode().LocalToWorldMatrix();
  float far2 = 0.0f;
  auto reach = [&](const Mesh& m) {
    for (const Vec3& v : m.vertices) far2 = std::max(far2, (world.MultiplyPoint3x4(v) - centre).SqrMagnitude());
  };
  reach(*d->_Mesh);
  if (d->_DeformBake && d->_DeformBake->_Mesh) reach(*d->_DeformBake->_Mesh);
  return std::sqrt(far2);
}

Vec3 PivotAnchor(const Mesh& mesh, const Quat& pose) {
  if (pose == Quat::Identity()) return PivotAnchor(mesh);
  Mesh turned;
  turned.vertices.reserve(mesh.vertices.size());
  for (const Vec3& p : mesh.vertices) turned.vertices.push_back(pose * p);
  turned.triangles = mesh.triangles;
  return PivotAnchor(turned);
}

}  // namespace qb
