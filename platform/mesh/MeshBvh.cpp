// The ray-cast tree: binned surface-area build, refit over moved vertices, nearest-first
// traversal, and the brute-force cast that the tests hold it to.
#include "platform/mesh/MeshBvh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qb {

namespace {

constexpr int kLeafSize = 4;
constexpr int kBins = 12;
constexpr float kInf = std::numeric_limits<float>::infinity();

float HalfArea(const Vec3& lo, const Vec3& hi) {
  Vec3 d = hi - lo;
  if (d.x < 0 || d.y < 0 || d.z < 0) return 0.0f;
  return d.x * d.y + d.y * d.z + d.z * d.x;
}

struct Ray {
  Vec3 o, d, inv;
  bool flat[3] = {false, false, false};  // the direction has no component on this axis
  bool anyFlat = false;
};

// The span of ray parameters over which the ray is inside a box, widened by a small
// relative slack. Every step is monotone in the box's corners, so a box that contains
// another always gets a span containing the other's: this is what makes pruning by
// boxes safe (see TriangleAccepts).
struct Span {
  float near, far;
};
constexpr float kSlack = 1e-5f;
inline Span BoxSpan(const Ray& r, const Vec3& lo, const Vec3& hi) {
  float t0x = (lo.x - r.o.x) * r.inv.x, t1x = (hi.x - r.o.x) * r.inv.x;
  float t0y = (lo.y - r.o.y) * r.inv.y, t1y = (hi.y - r.o.y) * r.inv.y;
  float t0z = (lo.z - r.o.z) * r.inv.z, t1z = (hi.z - r.o.z) * r.inv.z;
  if (r.anyFlat) {
    // A ray parallel to a slab is inside it for every t or for none. Computing that
    // through the huge inverse would put a bound at t = 0 whenever the ray starts on
    // the slab's plane (0 times anything), and an edge-on ray would miss both faces.
    // "None" must come out as an empty span, not as the bounds (+inf, -inf): the
    // min/max below would put those back in order as "every t", and a flat axis would
    // then never prune (the level's horizontal aim ray visited most of the tree).
    float* t0[3] = {&t0x, &t0y, &t0z};
    float* t1[3] = {&t1x, &t1y, &t1z};
    for (int a = 0; a < 3; ++a) {
      if (!r.flat[a]) continue;
      if (!(r.o[a] >= lo[a] && r.o[a] <= hi[a])) return {kInf, -kInf};
      *t0[a] = -kInf;
      *t1[a] = kInf;
    }
  }
  float n = std::max(std::max(std::min(t0x, t1x), std::min(t0y, t1y)), std::min(t0z, t1z));
  float f = std::min(std::min(std::max(t0x, t1x), std::max(t0y, t1y)), std::max(t0z, t1z));
  return {n - kSlack * std::fabs(n), f + kSlack * std::fabs(f)};
}

// Where the ray enters the box within [0, tLimit], or +inf when it does not.
inline float EnterBox(const Ray& r, const Vec3& lo, const Vec3& hi, float tLimit) {
  Span s = BoxSpan(r, lo, hi);
  float n = std::max(s.near, 0.0f);
  return n <= std::min(s.far, tLimit) ? n : kInf;
}

// Double-sided Moller-Trumbore. Written so that NaN inputs fail every test.
inline bool HitTriangle(const Ray& r, const Vec3& a, const Vec3& b, const Vec3& c, float& t) {
  Vec3 e1 = b - a, e2 = c - a;
  Vec3 p = Vec3::Cross(r.d, e2);
  float det = Vec3::Dot(e1, p);
  if (!(det != 0.0f)) return false;
  float inv = 1.0f / det;
  Vec3 s = r.o - a;
  float u = Vec3::Dot(s, p) * inv;
  if (!(u >= 0.0f && u <= 1.0f)) return false;
  Vec3 q = Vec3::Cross(s, e1);
  float v = Vec3::Dot(r.d, q) * inv;
  if (!(v >= 0.0f && u + v <= 1.0f)) return false;
  t = Vec3::Dot(e2, q) * inv;
  if (!(t >= 0.0f)) return false;
  // A hit counts only where the ray is inside the triangle's own box. Near-grazing hits
  // can put t a little off the triangle; such a t is refused here, by the brute-force
  // cast and the tree alike, so no box around the triangle can wrongly cut it away.
  Vec3 lo = Vec3::Min(Vec3::Min(a, b), c), hi = Vec3::Max(Vec3::Max(a, b), c);
  Span sp = BoxSpan(r, lo, hi);
  return t >= sp.near && t <= sp.far;
}

Ray MakeRay(const Vec3& o, const Vec3& d) {
  Ray r{o, d, {}};
  for (int a = 0; a < 3; ++a) {
    // A zero component becomes a tiny one: the slab test then needs no special case and
    // stays conservative for a ray lying in a slab's plane.
    float da = d[a] != 0.0f ? d[a] : (std::signbit(d[a]) ? -1e-30f : 1e-30f);
    r.inv[a] = 1.0f / da;
    r.flat[a] = d[a] == 0.0f;
    r.anyFlat = r.anyFlat || r.flat[a];
  }
  return r;
}

// Prefers the nearer hit, then the lower triangle index, so any traversal order gives
// the same answer.
inline bool Better(float t, int tri, const MeshBvh::Hit& best) { return t < best.t || (t == best.t && tri < best.triangle); }

}  // namespace

void MeshBvh::Clear() {
  _positions.clear();
  _tris.clear();
  _order.clear();
  _nodes.clear();
  _leafOf.clear();
  _vertTriStart.clear();
  _vertTris.clear();
  _nodeStamp.clear();
  _dirty.clear();
}

void MeshBvh::TriangleBox(int tri, Vec3& lo, Vec3& hi) const {
  const Vec3& a = _positions[static_cast<std::size_t>(_tris[3 * tri])];
  const Vec3& b = _positions[static_cast<std::size_t>(_tris[3 * tri + 1])];
  const Vec3& c = _positions[static_cast<std::size_t>(_tris[3 * tri + 2])];
  lo = Vec3::Min(Vec3::Min(a, b), c);
  hi = Vec3::Max(Vec3::Max(a, b), c);
  // A triangle with a non-finite corner is never hit; an empty box keeps it from
  // spoiling the boxes around its neighbours.
  if (!(std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.y) &&
        std::isfinite(hi.z))) {
    lo = {kInf, kInf, kInf};
    hi = {-kInf, -kInf, -kInf};
  }
}

void MeshBvh::Build(const std::vector<Vec3>& positions, const std::vector<int>& triangles) {
  Clear();
  _positions = positions;
  _tris.assign(triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(triangles.size() / 3 * 3));
  const int triCount = TriangleCount();
  const int vertCount = static_cast<int>(_positions.size());
  if (triCount == 0) return;

  // Triangles using each vertex, ascending (count, prefix sum, fill in triangle order).
  _vertTriStart.assign(static_cast<std::size_t>(vertCount) + 1, 0);
  for (int idx : _tris) ++_vertTriStart[static_cast<std::size_t>(idx) + 1];
  for (int v = 0; v < vertCount; ++v)
    _vertTriStart[static_cast<std::size_t>(v) + 1] += _vertTriStart[static_cast<std::size_t>(v)];
  _vertTris.resize(_tris.size());
  {
    std::vector<std::int32_t> fill(_vertTriStart.begin(), _vertTriStart.end() - 1);
    for (int t = 0; t < triCount; ++t)
      for (int k = 0; k < 3; ++k) _vertTris[static_cast<std::size_t>(fill[static_cast<std::size_t>(_tris[3 * t + k])]++)] = t;
  }

  std::vector<Vec3> tlo(static_cast<std::size_t>(triCount)), thi(static_cast<std::size_t>(triCount)),
      cen(static_cast<std::size_t>(triCount));
  for (int t = 0; t < triCount; ++t) {
    TriangleBox(t, tlo[static_cast<std::size_t>(t)], thi[static_cast<std::size_t>(t)]);
    cen[static_cast<std::size_t>(t)] = (tlo[static_cast<std::size_t>(t)] + thi[static_cast<std::size_t>(t)]) * 0.5f;
  }
  _order.resize(static_cast<std::size_t>(triCount));
  for (int t = 0; t < triCount; ++t) _order[static_cast<std::size_t>(t)] = t;
  _nodes.reserve(static_cast<std::size_t>(triCount) / 2 + 1);

  struct Task {
    int first, count, parent;
    bool right;
  };
  std::vector<Task> tasks{{0, triCount, -1, false}};
  while (!tasks.empty()) {
    Task task = tasks.back();
    tasks.pop_back();
    const int index = static_cast<int>(_nodes.size());
    if (task.right) _nodes[static_cast<std::size_t>(task.parent)].first = index;
    Node node;
    node.parent = task.parent;
    Vec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf}, clo = lo, chi = hi;
    for (int i = task.first; i < task.first + task.count; ++i) {
      std::size_t t = static_cast<std::size_t>(_order[static_cast<std::size_t>(i)]);
      lo = Vec3::Min(lo, tlo[t]);
      hi = Vec3::Max(hi, thi[t]);
      clo = Vec3::Min(clo, cen[t]);
      chi = Vec3::Max(chi, cen[t]);
    }
    node.lo = lo;
    node.hi = hi;

    int split = -1;
    if (task.count > kLeafSize) {
      // Binned surface-area split on the widest centroid axis.
      int axis = 0;
      Vec3 ext = chi - clo;
      if (ext.y > ext[axis]) axis = 1;
      if (ext.z > ext[axis]) axis = 2;
      auto* begin = _order.data() + task.first;
      auto* end = begin + task.count;
      if (ext[axis] > 0.0f && std::isfinite(ext[axis])) {
        struct Bin {
          Vec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
          int count = 0;
        } bins[kBins];
        const float scale = kBins / ext[axis];
        auto binOf = [&](std::int32_t t) {
          int b = static_cast<int>((cen[static_cast<std::size_t>(t)][axis] - clo[axis]) * scale);
          return std::clamp(b, 0, kBins - 1);
        };
        for (auto* it = begin; it != end; ++it) {
          Bin& bin = bins[binOf(*it)];
          ++bin.count;
          bin.lo = Vec3::Min(bin.lo, tlo[static_cast<std::size_t>(*it)]);
          bin.hi = Vec3::Max(bin.hi, thi[static_cast<std::size_t>(*it)]);
        }
        float rightCost[kBins];
        Vec3 rlo{kInf, kInf, kInf}, rhi{-kInf, -kInf, -kInf};
        int rc = 0;
        for (int b = kBins - 1; b > 0; --b) {
          rlo = Vec3::Min(rlo, bins[b].lo);
          rhi = Vec3::Max(rhi, bins[b].hi);
          rc += bins[b].count;
          rightCost[b] = rc ? HalfArea(rlo, rhi) * static_cast<float>(rc) : 0.0f;
        }
        Vec3 llo{kInf, kInf, kInf}, lhi{-kInf, -kInf, -kInf};
        int lc = 0;
        float bestCost = kInf;
        int bestBin = -1;
        for (int b = 0; b < kBins - 1; ++b) {
          llo = Vec3::Min(llo, bins[b].lo);
          lhi = Vec3::Max(lhi, bins[b].hi);
          lc += bins[b].count;
          if (lc == 0 || lc == task.count) continue;
          float cost = HalfArea(llo, lhi) * static_cast<float>(lc) + rightCost[b + 1];
          if (cost < bestCost) {
            bestCost = cost;
            bestBin = b;
          }
        }
        if (bestBin >= 0) {
          auto* mid = std::partition(begin, end, [&](std::int32_t t) { return binOf(t) <= bestBin; });
          split = static_cast<int>(mid - begin);
        }
      }
      if (split <= 0 || split >= task.count) {
        // Centroids that the bins cannot tell apart: split at the median instead, which
        // always makes progress.
        split = task.count / 2;
        std::nth_element(begin, begin + split, end, [&](std::int32_t a, std::int32_t b) {
          float ca = cen[static_cast<std::size_t>(a)][axis], cb = cen[static_cast<std::size_t>(b)][axis];
          return ca < cb || (ca == cb && a < b);
        });
      }
    }
    if (split < 0) {
      node.first = task.first;
      node.count = task.count;
      _nodes.push_back(node);
      continue;
    }
    _nodes.push_back(node);
    tasks.push_back({task.first + split, task.count - split, index, true});
    tasks.push_back({task.first, split, index, false});
  }
  _leafOf.assign(static_cast<std::size_t>(triCount), 0);
  for (int n = 0; n < static_cast<int>(_nodes.size()); ++n) {
    const Node& node = _nodes[static_cast<std::size_t>(n)];
    if (node.count == 0) continue;
    for (int i = node.first; i < node.first + node.count; ++i)
      _leafOf[static_cast<std::size_t>(_order[static_cast<std::size_t>(i)])] = n;
  }
  _nodeStamp.assign(_nodes.size(), 0);
  _stamp = 0;
}

bool MeshBvh::SameTopology(const std::vector<Vec3>& positions, const std::vector<int>& triangles) const {
  if (_nodes.empty() || positions.size() != _positions.size()) return false;
  std::size_t usable = triangles.size() / 3 * 3;
  return usable == _tris.size() && std::equal(_tris.begin(), _tris.end(), triangles.begin());
}

bool MeshBvh::RefitLeaf(int n) {
  Node& node = _nodes[static_cast<std::size_t>(n)];
  Vec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
  for (int i = node.first; i < node.first + node.count; ++i) {
    Vec3 a, b;
    TriangleBox(_order[static_cast<std::size_t>(i)], a, b);
    lo = Vec3::Min(lo, a);
    hi = Vec3::Max(hi, b);
  }
  bool same = std::memcmp(&lo, &node.lo, sizeof lo) == 0 && std::memcmp(&hi, &node.hi, sizeof hi) == 0;
  node.lo = lo;
  node.hi = hi;
  return !same;
}

void MeshBvh::RefitMoved(std::span<const std::int32_t> moved) {
  if (++_stamp == 0) {
    std::fill(_nodeStamp.begin(), _nodeStamp.end(), 0u);
    _stamp = 1;
  }
  for (std::int32_t v : moved) {
    for (std::int32_t e = _vertTriStart[static_cast<std::size_t>(v)]; e < _vertTriStart[static_cast<std::size_t>(v) + 1]; ++e) {
      std::int32_t leaf = _leafOf[static_cast<std::size_t>(_vertTris[static_cast<std::size_t>(e)])];
      if (_nodeStamp[static_cast<std::size_t>(leaf)] == _stamp) continue;
      _nodeStamp[static_cast<std::size_t>(leaf)] = _stamp;
      if (!RefitLeaf(leaf)) continue;
      // Up the tree while boxes change: a parent whose union comes out the same leaves
      // everything above it as it was. Every change of a box is followed by its
      // parent's recomputation, so each box ends as the union of its children.
      for (std::int32_t k = _nodes[static_cast<std::size_t>(leaf)].parent; k >= 0;
           k = _nodes[static_cast<std::size_t>(k)].parent) {
        Node& node = _nodes[static_cast<std::size_t>(k)];
        const Node& l = _nodes[static_cast<std::size_t>(k) + 1];
        const Node& r = _nodes[static_cast<std::size_t>(node.first)];
        Vec3 lo = Vec3::Min(l.lo, r.lo), hi = Vec3::Max(l.hi, r.hi);
        if (std::memcmp(&lo, &node.lo, sizeof lo) == 0 && std::memcmp(&hi, &node.hi, sizeof hi) == 0) break;
        node.lo = lo;
        node.hi = hi;
      }
    }
  }
}

int MeshBvh::Refit(const std::vector<Vec3>& positions, int maxMoved) {
  const std::size_t n = _positions.size();
  std::vector<std::int32_t>& moved = _dirty;
  moved.clear();
  // Bitwise comparison: a position that reads equal but has other bits (-0, a NaN) is
  // still copied, so the tree's copy is always exactly the mesh's.
  for (std::size_t v = 0; v < n; ++v)
    if (std::memcmp(&positions[v], &_positions[v], sizeof(Vec3)) != 0) {
      moved.push_back(static_cast<std::int32_t>(v));
      if (static_cast<int>(moved.size()) > maxMoved) return -1;
    }
  for (std::int32_t v : moved) _positions[static_cast<std::size_t>(v)] = positions[static_cast<std::size_t>(v)];
  RefitMoved(moved);
  return static_cast<int>(moved.size());
}

void MeshBvh::RefitVertices(const std::vector<Vec3>& positions, std::span<const int> vertices) {
  std::vector<std::int32_t>& moved = _dirty;
  moved.clear();
  for (int v : vertices) {
    std::size_t i = static_cast<std::size_t>(v);
    if (std::memcmp(&positions[i], &_positions[i], sizeof(Vec3)) == 0) continue;
    _positions[i] = positions[i];
    moved.push_back(v);
  }
  RefitMoved(moved);
}

bool MeshBvh::Raycast(const Vec3& origin, const Vec3& dir, float tMax, Hit& hit, int* nodesVisited) const {
  if (nodesVisited) *nodesVisited = 0;
  if (_nodes.empty()) return false;
  const Ray r = MakeRay(origin, dir);
  Hit best;
  best.t = tMax;
  bool found = false;
  if (EnterBox(r, _nodes[0].lo, _nodes[0].hi, best.t) == kInf) return false;

  struct Entry {
    std::int32_t node;
    float tNear;
  };
  Entry fixedStack[64];
  std::vector<Entry> overflow;  // only for trees deeper than any sane mesh gives
  int top = 0;
  auto push = [&](Entry e) {
    if (top < 64)
      fixedStack[top++] = e;
    else
      overflow.push_back(e);
  };
  push({0, 0.0f});
  while (top > 0 || !overflow.empty()) {
    Entry e;
    if (!overflow.empty()) {
      e = overflow.back();
      overflow.pop_back();
    } else {
      e = fixedStack[--top];
    }
    // Entered exactly at the best distance still counts: a tie there may hold a lower
    // triangle index.
    if (e.tNear > best.t) continue;
    if (nodesVisited) ++*nodesVisited;
    const Node& node = _nodes[static_cast<std::size_t>(e.node)];
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        int tri = _order[static_cast<std::size_t>(i)];
        const Vec3& a = _positions[static_cast<std::size_t>(_tris[3 * tri])];
        const Vec3& b = _positions[static_cast<std::size_t>(_tris[3 * tri + 1])];
        const Vec3& c = _positions[static_cast<std::size_t>(_tris[3 * tri + 2])];
        float t;
        if (HitTriangle(r, a, b, c, t) && t <= tMax && (!found || Better(t, tri, best))) {
          best.t = t;
          best.triangle = tri;
          best.faceNormal = Vec3::Cross(b - a, c - a);
          found = true;
        }
      }
      continue;
    }
    std::int32_t left = e.node + 1, right = node.first;
    float tl = EnterBox(r, _nodes[static_cast<std::size_t>(left)].lo, _nodes[static_cast<std::size_t>(left)].hi, best.t);
    float tr = EnterBox(r, _nodes[static_cast<std::size_t>(right)].lo, _nodes[static_cast<std::size_t>(right)].hi, best.t);
    if (tl > tr) {
      std::swap(tl, tr);
      std::swap(left, right);
    }
    if (tr != kInf) push({right, tr});
    if (tl != kInf) push({left, tl});
  }
  if (found) hit = best;
  return found;
}

bool MeshBvh::RaycastBruteForce(const Vec3& origin, const Vec3& dir, float tMax, Hit& hit) const {
  const Ray r = MakeRay(origin, dir);
  Hit best;
  bool found = false;
  for (int tri = 0; tri < TriangleCount(); ++tri) {
    const Vec3& a = _positions[static_cast<std::size_t>(_tris[3 * tri])];
    const Vec3& b = _positions[static_cast<std::size_t>(_tris[3 * tri + 1])];
    const Vec3& c = _positions[static_cast<std::size_t>(_tris[3 * tri + 2])];
    float t;
    if (HitTriangle(r, a, b, c, t) && t <= tMax && (!found || t < best.t)) {
      best.t = t;
      best.triangle = tri;
      best.faceNormal = Vec3::Cross(b - a, c - a);
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

}  // namespace qb
