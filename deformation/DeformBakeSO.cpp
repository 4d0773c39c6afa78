// The welded-vertex bake: grouping by exact position, the mate lookup, the vertex mask.
#include "deformation/DeformBakeSO.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace qb {

namespace {

// Exact float equality as the key: +0 and -0 are one key (their bits differ, so they
// are folded before hashing); no tolerance. NaN equals nothing, not even itself, so a
// NaN position always starts a group of its own, as plain float comparison would have it.
struct PositionKey {
  float x, y, z;
  bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct PositionHash {
  static std::uint32_t Bits(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 hashes as +0
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  }
  std::size_t operator()(const PositionKey& k) const {
    std::uint64_t h = Bits(k.x);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(k.y);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(k.z);
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull);
  }
};

// Nearest integer, halves to the even one; saturates for values far outside int range.
long long RoundHalfEven(float v) {
  if (!(v == v)) return 0;
  if (v > 4e18f) return 4000000000000000000ll;
  if (v < -4e18f) return -4000000000000000000ll;
  float r = std::nearbyint(v);  // the default rounding mode: to nearest, ties to even
  return static_cast<long long>(r);
}

}  // namespace

void DeformBakeSO::Vertex2UV(Vec2 uv, int width, int height, int& x, int& y, bool& clamped) {
  long long px = RoundHalfEven(uv.x * static_cast<float>(width));
  long long py = RoundHalfEven(uv.y * static_cast<float>(height));
  clamped = !(uv.x == uv.x) || !(uv.y == uv.y) || px < 0 || py < 0 || px >= width || py >= height;
  x = static_cast<int>(px < 0 ? 0 : (px >= width ? width - 1 : px));
  y = static_cast<int>(py < 0 ? 0 : (py >= height ? height - 1 : py));
}

Result<DeformBakeSO::BakeReport> DeformBakeSO::Bake(const LogFn& log) {
  if (!_Mesh) return Fail("nothing was baked: the asset has no mesh");
  const std::vector<Vec3>& P = _Mesh->vertices;
  const int n = static_cast<int>(P.size());
  const bool useTexture = _Texture != nullptr;
  if (useTexture) {
    if (!_Texture->Valid()) return Fail("the mask texture has no pixels");
    if (_Mesh->uv.size() != P.size())
      return Fail("a mask texture needs a uv for every vertex, and the mesh has " + std::to_string(_Mesh->uv.size()) +
                  " uvs for " + std::to_string(n) + " vertices");
  }
  BakeReport report;

  // Grouping: the groups come out in the order their keys were first added, each with
  // ascending members, because the indices are visited in ascending order.
  std::unordered_map<PositionKey, int, PositionHash> groupOf;
  groupOf.reserve(P.size());
  std::vector<IntArray> groups;
  for (int i = 0; i < n; ++i) {
    const Vec3& p = P[static_cast<std::size_t>(i)];
    auto [it, added] = groupOf.try_emplace(PositionKey{p.x, p.y, p.z}, static_cast<int>(groups.size()));
    if (added) {
      groups.emplace_back();
      groups.back()._Data.reserve(10);
    }
    groups[static_cast<std::size_t>(it->second)]._Data.push_back(i);
  }
  _VertexWieldRaw = std::move(groups);
  UnpackWielded();
  report.vertexCount = n;
  report.groupCount = static_cast<int>(_VertexWieldRaw.size());
  if (log)
    log("[DeformBakeSO] Vertexes from " + std::to_string(n) + " to " + std::to_string(report.groupCount) + " (" +
        std::to_string(n - report.groupCount) + " wielded)");

  _VertexMask.assign(static_cast<std::size_t>(n), 0.0f);
  if (useTexture) {
    const Texture2D& tex = *_Texture;
    std::vector<float> point(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v) {
      int x, y;
      bool clamped;
      Vertex2UV(_Mesh->uv[static_cast<std::size_t>(v)], tex.width, tex.height, x, y, clamped);
      if (clamped) ++report.clampedVertices;
      point[static_cast<std::size_t>(v)] = tex.GetPixel(x, y).r;
    }
    // mask(v) = max(Point(v), largest Point over the mates of v): every member of a
    // group gets the largest red value found at any member's uv. Taken per group, which
    // is the same maximum as over each member's mates.
    for (const IntArray& g : _VertexWieldRaw) {
      float best = -1.0f;
      for (int m : g._Data) best = std::max(best, point[static_cast<std::size_t>(m)]);
      for (int m : g._Data) _VertexMask[static_cast<std::size_t>(m)] = best;
    }
  }
  return report;
}

void DeformBakeSO::UnpackWielded() const {
  _Wielded2 = std::make_shared<const WieldedLookup>(WieldedLookup::FromGroups(_VertexWieldRaw));
}

const std::shared_ptr<const WieldedLookup>& DeformBakeSO::_Wielded() const {
  if (!_Wielded2) UnpackWielded();
  return _Wielded2;
}

std::shared_ptr<qb::Mesh> DeformBakeSO::Mesh() const {
  if (!_Mesh) return nullptr;
  return std::make_shared<qb::Mesh>(*_Mesh);
}

void DeformBakeSO::OnLoaded() const {
  if (!_VertexWieldRaw.empty()) UnpackWielded();
}

}  // namespace qb
