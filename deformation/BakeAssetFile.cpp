// Encoding, decoding and the atomic write of bake assets.
#include "deformation/BakeAssetFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "deformation/CheckBakeData.h"
#include "deformation/Crc32.h"
#include "platform/core/ReadFile.h"
#include "platform/mesh/MeshStreamCodec.h"

namespace qb {

namespace {

namespace codec = MeshStreamCodec;

constexpr unsigned char kMagic[8] = {'Q', 'B', 'B', 'A', 'K', 'E', 0x1A, '\n'};
constexpr std::uint32_t kVersion = 6;
constexpr std::uint32_t kHasNormals = 1u << 0;
constexpr std::uint32_t kHasUv = 1u << 1;
constexpr std::uint32_t kHasColors = 1u << 2;
constexpr std::uint32_t kMaskFromTexture = 1u << 3;
// Set when some triangle starts at another corner than the triangle codec gives back;
// a prepared mesh has none (PrepareBakeMesh turns each one to the codec's corner).
constexpr std::uint32_t kHasTurns = 1u << 4;
// Set when the colours are stored once per welded group (every member of each group has
// its group's colour, as a model coloured per position has).
constexpr std::uint32_t kColorsPerGroup = 1u << 5;
constexpr std::uint32_t kKnownFlags = kHasNormals | kHasUv | kHasColors | kMaskFromTexture | kHasTurns | kColorsPerGroup;

// Sections in file order; each one's byte length is in the header. A position is stored
// once per welded group (its members share it exactly), and the groups are told by a bit
// per vertex (it starts a group) and, for each vertex that joins an earlier group, how
// many groups back that one started: seams and hard edges split a third of the vertices,
// so this is a quarter less file than a position per vertex and a group number beside it.
enum Section { kPositions, kNormals, kUvs, kColors, kTriangles, kTurns, kGroupStarts, kGroupLinks, kMask, kSectionCount };
constexpr const char* kSectionName[kSectionCount] = {
    "positions",          "normals",    "uvs", "colours", "triangles", "triangle turns", "welded group starts",
    "welded group links", "vertex mask"};
// Bytes a vertex for the vertex codec's sections; 0 for the others.
constexpr std::size_t kVertexBytes[kSectionCount] = {8, 4, 4, 4, 0, 0, 0, 4, 4};

constexpr std::size_t kHeaderSize = 8 + 5 * 4 + 4 * 4 + 3 * 4 + kSectionCount * 4;

// Two bits per triangle, four triangles a byte, the first in the low bits.
std::size_t TurnBytes(std::size_t indexCount) { return (indexCount / 3 + 3) / 4; }
// One bit per vertex, eight a byte, the first in the low bit.
std::size_t StartBytes(std::size_t vertexCount) { return (vertexCount + 7) / 8; }

// Limits of the format, far above any model the game shows; with the streams' own
// bounds they keep a damaged count from asking for more memory than a model needs.
constexpr std::uint32_t kMaxVertices = 1u << 22;
constexpr std::uint32_t kMaxIndices = 3u << 23;

// A grid of 2^exponent steps: a stored value q (16 bits) stands for
// (origin + q) * 2^exponent. Every such number is a float exactly (|origin + q| <= 2^24)
// and is computed exactly, so the tool and every reader on every platform see the same
// positions bit for bit, and the welded groups stay exactly the groups of equal
// positions.
constexpr int kMinExponent = -100, kMaxExponent = 100;
constexpr std::int64_t kGridSteps = 65535;
// Positions take a 12-bit grid over the model's extent: a model fills at most about a
// thousand pixels of a phone, so a step is a quarter of a pixel, and the vertex codec
// stores each coarser step in fewer bits. (The stored slots stay 16 bits, room for the
// uvs' finer grid and for positions moved a step or two apart.)
constexpr std::int64_t kPositionSteps = 4095;
constexpr std::int64_t kExactInteger = std::int64_t{1} << 24;

template <int D>
struct Grid {
  std::int32_t exponent = 0;
  std::int32_t origin[D] = {};
};

// Octahedral normals: two signed 8-bit components, within about half a degree of the
// model's own; shading shows no step at that spacing, and each code is a byte less.
// degree apart; finer steps cost a sixth more file for nothing on screen.
constexpr float kOctScale = 127.0f;

float GridValue(std::int32_t origin, std::uint16_t q, std::int32_t exponent) {
  return std::ldexp(static_cast<float>(origin + static_cast<std::int32_t>(q)), exponent);
}

// The finest grid on which every value of every axis fits in 16 bits; nullopt when the
// values are not finite or too large for any grid of the format.
template <int D, typename Get>
std::optional<Grid<D>> ChooseGrid(std::size_t n, Get get, std::int64_t gridSteps) {
  double lo[D], hi[D], maxAbs = 0.0;
  for (int a = 0; a < D; ++a) lo[a] = hi[a] = n ? get(0, a) : 0.0;
  for (std::size_t i = 0; i < n; ++i)
    for (int a = 0; a < D; ++a) {
      double v = get(i, a);
      if (!std::isfinite(v)) return std::nullopt;
      lo[a] = std::min(lo[a], v);
      hi[a] = std::max(hi[a], v);
      maxAbs = std::max(maxAbs, std::fabs(v));
    }
  double extent = 0.0;
  for (int a = 0; a < D; ++a) extent = std::max(extent, hi[a] - lo[a]);
  int start = kMinExponent;
  if (extent > 0.0) start = std::max(start, static_cast<int>(std::ceil(std::log2(extent / gridSteps))) - 1);
  if (maxAbs > 0.0) start = std::max(start, static_cast<int>(std::ceil(std::log2(maxAbs / kExactInteger))) - 1);
  for (int k = start; k <= kMaxExponent; ++k) {
    Grid<D> grid;
    grid.exponent = k;
    std::int64_t qlo[D], qhi[D];
    bool fits = true;
    for (int a = 0; a < D && fits; ++a) {
      double slo = std::ldexp(lo[a], -k), shi = std::ldexp(hi[a], -k);
      if (!(std::fabs(slo) <= kExactInteger - 1 && std::fabs(shi) <= kExactInteger - 1))
        fits = false;
      else {
        qlo[a] = std::llround(slo);
        qhi[a] = std::llround(shi);
        fits = qhi[a] - qlo[a] <= gridSteps && qlo[a] + kGridSteps <= kExactInteger;
      }
    }
    if (!fits) continue;
    for (int a = 0; a < D; ++a) grid.origin[a] = static_cast<std::int32_t>(qlo[a]);
    return grid;
  }
  return std::nullopt;
}

template <int D>
std::uint16_t GridStep(const Grid<D>& grid, int axis, double v) {
  return static_cast<std::uint16_t>(std::llround(std::ldexp(v, -grid.exponent)) - grid.origin[axis]);
}

Vec3 OctDecode(std::int8_t qx, std::int8_t qy) {
  float x = std::max(static_cast<float>(qx) / kOctScale, -1.0f);
  float y = std::max(static_cast<float>(qy) / kOctScale, -1.0f);
  float z = 1.0f - std::fabs(x) - std::fabs(y);
  float t = std::max(-z, 0.0f);
  x += x >= 0.0f ? -t : t;
  y += y >= 0.0f ? -t : t;
  return Vec3{x, y, z}.Normalized();
}

// Of the codes around the normal's place on the octahedron, the one that decodes
// nearest to it; a normal that is itself a decoded code gets that code back, so a
// prepared mesh is stored without a change. Below the equator the folded place of a
// normal with x or y near 0 may land on either side, so both sides are tried.
void OctEncode(const Vec3& n, std::int8_t& qx, std::int8_t& qy) {
  double l1 = std::fabs(double{n.x}) + std::fabs(double{n.y}) + std::fabs(double{n.z});
  double x = 0.0, y = 0.0;
  const bool folded = n.z < 0.0f;
  if (l1 > 0.0 && std::isfinite(l1)) {
    x = n.x / l1;
    y = n.y / l1;
    if (folded) {
      double fx = (1.0 - std::fabs(y)) * (x >= 0.0 ? 1.0 : -1.0);
      double fy = (1.0 - std::fabs(x)) * (y >= 0.0 ? 1.0 : -1.0);
      x = fx;
      y = fy;
    }
  }
  x = std::clamp(x, -1.0, 1.0) * kOctScale;
  y = std::clamp(y, -1.0, 1.0) * kOctScale;
  double best = -2.0;
  qx = qy = 0;
  for (double sx : {1.0, -1.0})
    for (double sy : {1.0, -1.0}) {
      if (!folded && (sx < 0 || sy < 0)) continue;
      for (double cx : {std::floor(sx * x), std::ceil(sx * x)})
        for (double cy : {std::floor(sy * y), std::ceil(sy * y)}) {
          auto ix = static_cast<std::int8_t>(cx), iy = static_cast<std::int8_t>(cy);
          Vec3 d = OctDecode(ix, iy);
          if (std::memcmp(&d, &n, sizeof d) == 0) {
            qx = ix;
            qy = iy;
            return;
          }
          double dot = double{d.x} * n.x + double{d.y} * n.y + double{d.z} * n.z;
          if (dot > best) {
            best = dot;
            qx = ix;
            qy = iy;
          }
        }
    }
}

// The code at the normal's place on the octahedron, each component rounded: near the
// code OctEncode picks (a prediction needs no more), in a few operations.
void OctRound(const Vec3& n, std::int8_t& qx, std::int8_t& qy) {
  const double l1 = std::fabs(double{n.x}) + std::fabs(double{n.y}) + std::fabs(double{n.z});
  double x = 0.0, y = 0.0;
  if (l1 > 0.0 && std::isfinite(l1)) {
    x = n.x / l1;
    y = n.y / l1;
    if (n.z < 0.0f) {
      const double fx = (1.0 - std::fabs(y)) * (x >= 0.0 ? 1.0 : -1.0);
      y = (1.0 - std::fabs(x)) * (y >= 0.0 ? 1.0 : -1.0);
      x = fx;
    }
  }
  qx = static_cast<std::int8_t>(std::lround(std::clamp(x, -1.0, 1.0) * kOctScale));
  qy = static_cast<std::int8_t>(std::lround(std::clamp(y, -1.0, 1.0) * kOctScale));
}

std::uint8_t Unorm8(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
}

// The mesh's streams as the file holds them.
struct Streams {
  Grid<3> positionGrid;
  Grid<2> uvGrid;
  std::vector<std::uint16_t> positions;  // x, y, z, 0 per vertex
  std::vector<std::int8_t> normals;      // octahedral x, y, then two zero bytes
  std::vector<std::uint16_t> uvs;
  std::vector<std::uint8_t> colors;  // r, g, b, a
};

// Two positions that differ, however little, must stay two positions: the welded
// groups (and with them the crumple's walk and its random draws) are the model's own.
// Where two land on one grid point, the later one (in vertex order) moves to the
// nearest free point, a step or two away. Exactly equal positions keep sharing theirs.
void KeepDistinctPositionsApart(const Mesh& m, std::vector<std::uint16_t>& q) {
  auto pointOf = [&](std::size_t i) {
    return (std::uint64_t{q[4 * i]} << 32) | (std::uint64_t{q[4 * i + 1]} << 16) | q[4 * i + 2];
  };
  auto put = [&](std::size_t i, std::uint64_t point) {
    q[4 * i] = static_cast<std::uint16_t>(point >> 32);
    q[4 * i + 1] = static_cast<std::uint16_t>(point >> 16);
    q[4 * i + 2] = static_cast<std::uint16_t>(point);
  };
  std::unordered_map<std::uint64_t, Vec3> taken;  // grid point -> the position on it
  taken.reserve(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    const Vec3& p = m.vertices[i];
    std::uint64_t point = pointOf(i);
    auto it = taken.find(point);
    if (it == taken.end()) {
      taken.emplace(point, p);
      continue;
    }
    if (it->second == p) continue;  // the same position (+0 = -0): the same point
    // The nearest point that is free or already holds this position, rings of growing
    // size in a fixed order: a later vertex at exactly this position stops at the same one.
    bool placed = false;
    for (int r = 1; r <= 4 && !placed; ++r)
      for (int dx = -r; dx <= r && !placed; ++dx)
        for (int dy = -r; dy <= r && !placed; ++dy)
          for (int dz = -r; dz <= r && !placed; ++dz) {
            if (std::max(std::max(std::abs(dx), std::abs(dy)), std::abs(dz)) != r) continue;
            std::int64_t x = std::int64_t{q[4 * i]} + dx, y = std::int64_t{q[4 * i + 1]} + dy,
                         z = std::int64_t{q[4 * i + 2]} + dz;
            if (x < 0 || y < 0 || z < 0 || x > kGridSteps || y > kGridSteps || z > kGridSteps) continue;
            std::uint64_t candidate = (std::uint64_t(x) << 32) | (std::uint64_t(y) << 16) | std::uint64_t(z);
            auto c = taken.find(candidate);
            if (c != taken.end() && !(c->second == p)) continue;
            put(i, candidate);
            if (c == taken.end()) taken.emplace(candidate, p);
            placed = true;
          }
    // No free point within four steps (never seen): the two share one and are welded.
  }
}

// "" or why the mesh cannot be stored.
Result<void> Quantise(const Mesh& m, Streams& s) {
  const std::size_t n = m.vertices.size();
  auto grid = ChooseGrid<3>(
      n, [&](std::size_t i, int a) { return static_cast<double>(m.vertices[i][a]); }, kPositionSteps);
  if (!grid) return Fail("the positions are not finite or too far from the origin for the bake format");
  s.positionGrid = *grid;
  s.positions.assign(4 * n, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) s.positions[4 * i + static_cast<std::size_t>(a)] = GridStep(*grid, a, m.vertices[i][a]);
  KeepDistinctPositionsApart(m, s.positions);
  // Arrays of another length than the positions (an asset damaged in memory) are
  // stored cut or padded to it; the read then refuses what they no longer match.
  if (!m.normals.empty()) {
    s.normals.assign(4 * n, 0);
    for (std::size_t i = 0; i < n && i < m.normals.size(); ++i) OctEncode(m.normals[i], s.normals[4 * i], s.normals[4 * i + 1]);
  }
  if (!m.uv.empty()) {
    const std::size_t k = std::min(n, m.uv.size());
    auto uvGrid = ChooseGrid<2>(
        k, [&](std::size_t i, int a) { return static_cast<double>(a == 0 ? m.uv[i].x : m.uv[i].y); }, kGridSteps);
    if (!uvGrid) return Fail("the uvs are not finite or too large for the bake format");
    s.uvGrid = *uvGrid;
    s.uvs.assign(2 * n, 0);
    for (std::size_t i = 0; i < k; ++i) {
      s.uvs[2 * i] = GridStep(*uvGrid, 0, m.uv[i].x);
      s.uvs[2 * i + 1] = GridStep(*uvGrid, 1, m.uv[i].y);
    }
  }
  if (!m.colors.empty()) {
    s.colors.assign(4 * n, 0);
    for (std::size_t i = 0; i < n && i < m.colors.size(); ++i) {
      const Color& c = m.colors[i];
      s.colors[4 * i] = Unorm8(c.r);
      s.colors[4 * i + 1] = Unorm8(c.g);
      s.colors[4 * i + 2] = Unorm8(c.b);
      s.colors[4 * i + 3] = Unorm8(c.a);
    }
  }
  return {};
}

// The arrays a reader makes of the streams.
void Dequantise(const Streams& s, std::size_t n, Mesh& m) {
  m.vertices.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a)
      m.vertices[i][a] =
          GridValue(s.positionGrid.origin[a], s.positions[4 * i + static_cast<std::size_t>(a)], s.positionGrid.exponent);
  m.normals.resize(s.normals.size() / 4);
  for (std::size_t i = 0; i < m.normals.size(); ++i) m.normals[i] = OctDecode(s.normals[4 * i], s.normals[4 * i + 1]);
  m.uv.resize(s.uvs.size() / 2);
  for (std::size_t i = 0; i < m.uv.size(); ++i)
    m.uv[i] = {GridValue(s.uvGrid.origin[0], s.uvs[2 * i], s.uvGrid.exponent),
               GridValue(s.uvGrid.origin[1], s.uvs[2 * i + 1], s.uvGrid.exponent)};
  m.colors.resize(s.colors.size() / 4);
  for (std::size_t i = 0; i < m.colors.size(); ++i)
    m.colors[i] =
        Color(s.colors[4 * i] / 255.0f, s.colors[4 * i + 1] / 255.0f, s.colors[4 * i + 2] / 255.0f, s.colors[4 * i + 3] / 255.0f);
  m.RecalculateBounds();
}

// The normal codes a reader can work out alone from the stored positions and the
// triangles: each vertex's smooth normal (the sum of its triangles' faces, as
// Mesh::RecalculateNormals makes it) as an octahedral code. The file holds each normal's
// code less this one, modulo 256: where a model's normals follow its surface, as the
// shipped ones do, most differences are 0 or 1, which the vertex codec stores in a few
// bits instead of a byte. Plain float arithmetic, so every platform works out the same
// codes. Empty when a triangle names no vertex.
std::vector<std::int8_t> PredictedNormalCodes(const std::vector<Vec3>& positions, const std::vector<int>& triangles) {
  for (int v : triangles)
    if (v < 0 || static_cast<std::size_t>(v) >= positions.size()) return {};
  Mesh shape;
  shape.vertices = positions;
  shape.triangles = triangles;
  shape.RecalculateNormals();
  std::vector<std::int8_t> codes(2 * positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) OctRound(shape.normals[i], codes[2 * i], codes[2 * i + 1]);
  return codes;
}

std::int8_t Wrap(int v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v & 0xFF)); }

// Positions are stored as what is left after a prediction from the triangles: a walk
// over them in order places each welded group at its first corner, predicted from the
// corners already placed: across an edge whose other triangle is placed, the
// parallelogram of that triangle (the two edge ends less its far corner); else the middle
// of the placed edge, the one placed corner, or the last placed group. The tool and the
// reader walk alike, so a stored difference (grid steps modulo 2^16, zigzagged so that
// small ones of either sign are small numbers) gives back the exact position. On a
// model's even surface most differences are a few steps where a neighbour's position is
// tens away.
using Steps = std::array<std::int32_t, 3>;

// A difference of steps (modulo 2^16) as a signed low byte and the high byte that
// makes it up, so that a small difference of either sign has a zero high byte.
std::uint16_t SplitDifference(std::int32_t d) {
  const auto low = static_cast<std::int8_t>(static_cast<std::uint8_t>(d & 0xFF));
  const std::int32_t high = ((d - low) >> 8) & 0xFF;
  return static_cast<std::uint16_t>((high << 8) | static_cast<std::uint8_t>(low));
}
std::int32_t JoinDifference(std::uint16_t v) {
  return (v >> 8) * 256 + static_cast<std::int8_t>(static_cast<std::uint8_t>(v & 0xFF));
}

// The vertex codec stores each byte of an entry as its difference from the same byte of
// the entry before. Streams that are differences already (from a prediction) are
// handed to it as their running sums, byte by byte, so that what it stores is those
// differences themselves and not the much larger differences between them.
void RunningSums(void* entries, std::size_t count, std::size_t size) {
  auto* b = static_cast<unsigned char*>(entries);
  for (std::size_t i = size; i < count * size; ++i) b[i] = static_cast<unsigned char>(b[i] + b[i - size]);
}
void UndoRunningSums(void* entries, std::size_t count, std::size_t size) {
  auto* b = static_cast<unsigned char*>(entries);
  for (std::size_t i = count * size; i-- > size;) b[i] = static_cast<unsigned char>(b[i] - b[i - size]);
}

// Directed edge (group, group) -> the third corner of the triangle that last ran it, in
// one open-addressed array: the walk stores three edges a triangle and looks some up, and
// a node-based map would spend most of a read allocating.
class EdgeTable {
 public:
  explicit EdgeTable(std::size_t edges) {
    std::size_t size = 16;
    while (size < 2 * edges) size *= 2;
    _slots.assign(size, Slot{kEmpty, 0});
  }
  void Put(std::uint32_t from, std::uint32_t to, std::uint32_t far) { _slots[Find(Key(from, to))] = Slot{Key(from, to), far}; }
  // Whether the edge was run; `far` its far corner.
  bool Get(std::uint32_t from, std::uint32_t to, std::uint32_t& far) const {
    const Slot& s = _slots[Find(Key(from, to))];
    far = s.value;
    return s.key != kEmpty;
  }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  struct Slot {
    std::uint64_t key;
    std::uint32_t value;
  };
  static std::uint64_t Key(std::uint32_t from, std::uint32_t to) { return (std::uint64_t{from} << 32) | to; }
  std::size_t Find(std::uint64_t key) const {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (_slots[i].key != kEmpty && _slots[i].key != key) i = (i + 1) & mask;
    return i;
  }
  std::vector<Slot> _slots;
};

// `place(group, predicted)` returns the group's position; every group is placed once,
// those no triangle reaches last, in group order. The triangles name vertices below
// groupOf.size().
template <typename Place>
void WalkPositionPredictions(const std::vector<int>& triangles, const std::vector<std::uint32_t>& groupOf, std::uint32_t groups,
                             Place place) {
  std::vector<Steps> at(groups);
  std::vector<char> known(groups, 0);
  EdgeTable farCorner(triangles.size());
  Steps last{};
  auto put = [&](std::uint32_t group, const Steps& predicted) {
    at[group] = last = place(group, predicted);
    known[group] = 1;
  };
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    std::uint32_t c[3];
    for (std::size_t k = 0; k < 3; ++k) c[k] = groupOf[static_cast<std::size_t>(triangles[t + k])];
    for (std::size_t k = 0; k < 3; ++k) {
      if (known[c[k]]) continue;
      const std::uint32_t u = c[(k + 1) % 3], w = c[(k + 2) % 3];
      Steps predicted = last;
      if (known[u] && known[w]) {
        // The triangle on the other side runs the edge the other way.
        std::uint32_t far = 0;
        const bool across = farCorner.Get(w, u, far) && known[far];
        for (std::size_t a = 0; a < 3; ++a) predicted[a] = across ? at[u][a] + at[w][a] - at[far][a] : (at[u][a] + at[w][a]) / 2;
      } else if (known[u] || known[w]) {
        predicted = at[known[u] ? u : w];
      }
      put(c[k], predicted);
    }
    for (std::size_t k = 0; k < 3; ++k) farCorner.Put(c[k], c[(k + 1) % 3], c[(k + 2) % 3]);
  }
  for (std::uint32_t group = 0; group < groups; ++group)
    if (!known[group]) put(group, last);
}

std::vector<std::uint32_t> TriangleList(const Mesh& m) {
  std::vector<std::uint32_t> t(m.triangles.size());
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<std::uint32_t>(m.triangles[k]);
  return t;
}

class Writer {
 public:
  std::vector<unsigned char> bytes;
  void U32(std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>(v >> (8 * k)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
};

class Reader {
 public:
  explicit Reader(const unsigned char* d) : _d(d) {}
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(_d[_p + static_cast<std::size_t>(k)]) << (8 * k);
    _p += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::size_t Pos() const { return _p; }
  void Skip(std::size_t n) { _p += n; }

 private:
  const unsigned char* _d;
  std::size_t _p = 0;
};

Failure Fail(const std::string& name, const std::string& what) { return qb::Fail(name + ": " + what); }

std::string DamagedStream(Section s, int code) {
  return "the " + std::string(kSectionName[s]) + " do not decode (codec error " + std::to_string(code) +
         "): the file is damaged; bake the model again";
}

template <int D>
bool GridInRange(const Grid<D>& g) {
  if (g.exponent < kMinExponent || g.exponent > kMaxExponent) return false;
  for (int a = 0; a < D; ++a)
    if (g.origin[a] < -(kExactInteger - 1) || g.origin[a] + kGridSteps > kExactInteger) return false;
  return true;
}

// The tool puts each grid's origin at the lowest value of its axis.
template <int D, typename T>
bool GridStartsAtTheLowestValue(const std::vector<T>& q, std::size_t stride) {
  for (int a = 0; a < D; ++a) {
    bool zero = false;
    for (std::size_t i = static_cast<std::size_t>(a); i < q.size() && !zero; i += stride) zero = q[i] == 0;
    if (!zero) return false;
  }
  return true;
}

}  // namespace

Result<void> PrepareBakeMesh(Mesh& mesh) {
  if (mesh.vertices.size() > kMaxVertices)
    return Fail("the mesh has " + std::to_string(mesh.vertices.size()) + " vertices; the bake format holds at most " +
                std::to_string(kMaxVertices));
  if (mesh.triangles.size() > kMaxIndices)
    return Fail("the mesh has " + std::to_string(mesh.triangles.size() / 3) + " triangles; the bake format holds at most " +
                std::to_string(kMaxIndices / 3));
  Streams s;
  if (Result<void> quantised = Quantise(mesh, s); !quantised) return quantised;
  Mesh stored;
  Dequantise(s, mesh.vertices.size(), stored);
  stored.triangles = mesh.triangles;
  // Each triangle starts at the corner the triangle codec gives back (the winding
  // stays), so the file needs no turns. Turning them does not move the codec's own
  // choice; a list the codec cannot take, or that names no vertex, keeps its corners.
  const bool indexed = std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                                   [&](int v) { return v >= 0 && static_cast<std::size_t>(v) < mesh.vertices.size(); });
  if (indexed && mesh.triangles.size() % 3 == 0 && !mesh.triangles.empty()) {
    std::vector<unsigned char> turns;
    const std::vector<unsigned char> coded = codec::EncodeTriangles(TriangleList(mesh), mesh.vertices.size(), turns);
    std::vector<std::uint32_t> back(mesh.triangles.size());
    if (!coded.empty() && codec::DecodeTriangles(back.data(), back.size(), coded.data(), coded.size()) == 0)
      for (std::size_t k = 0; k < back.size(); ++k) stored.triangles[k] = static_cast<int>(back[k]);
  }
  stored.paint = mesh.paint;
  mesh = std::move(stored);
  return {};
}

namespace {

// The bytes of the asset, or why the mesh cannot be stored.
Result<std::vector<unsigned char>> Encode(const DeformBakeSO& asset) {
  const Mesh& m = *asset._Mesh;
  const std::size_t n = m.vertices.size();
  if (n > kMaxVertices || m.triangles.size() > kMaxIndices) return qb::Fail("the mesh is larger than the bake format holds");
  Streams s;
  if (Result<void> quantised = Quantise(m, s); !quantised) return qb::Fail(quantised.Error());
  std::uint32_t flags = 0;
  if (!m.normals.empty()) flags |= kHasNormals;
  if (!m.uv.empty()) flags |= kHasUv;
  if (!m.colors.empty()) flags |= kHasColors;
  if (asset._Texture) flags |= kMaskFromTexture;

  // The groups as each vertex's group number: groups go by their lowest member, so a
  // vertex either starts the next group or joins one that started before it.
  std::vector<std::uint32_t> groupOf(n, 0);
  for (std::size_t g = 0; g < asset._VertexWieldRaw.size(); ++g)
    for (int v : asset._VertexWieldRaw[g]._Data)
      if (v >= 0 && static_cast<std::size_t>(v) < n) groupOf[static_cast<std::size_t>(v)] = static_cast<std::uint32_t>(g);
  std::vector<unsigned char> starts(StartBytes(n), 0);
  std::vector<std::uint32_t> links;
  std::vector<std::uint16_t> groupPositions(4 * asset._VertexWieldRaw.size(), 0);
  std::uint32_t started = 0;
  for (std::size_t v = 0; v < n; ++v) {
    if (groupOf[v] == started && started < asset._VertexWieldRaw.size()) {
      starts[v / 8] = static_cast<unsigned char>(starts[v / 8] | (1u << (v % 8)));
      std::copy_n(&s.positions[4 * v], 4, &groupPositions[4 * started]);
      ++started;
    } else {
      // A group that has not started (groups out of order) wraps round to a link the
      // read refuses.
      links.push_back(started - groupOf[v]);
    }
  }

  std::vector<unsigned char> sections[kSectionCount];
  // Each group's position as its difference from the walk's prediction; triangles that
  // name no vertex (the read refuses them) leave the positions as they are.
  const bool indexed =
      std::all_of(m.triangles.begin(), m.triangles.end(), [&](int v) { return v >= 0 && static_cast<std::size_t>(v) < n; });
  if (indexed && started == asset._VertexWieldRaw.size()) {
    std::vector<std::uint16_t> differences(groupPositions.size(), 0);
    WalkPositionPredictions(m.triangles, groupOf, started, [&](std::uint32_t group, const Steps& predicted) {
      Steps actual;
      for (std::size_t a = 0; a < 3; ++a) {
        actual[a] = groupPositions[4 * group + a];
        differences[4 * group + a] = SplitDifference(actual[a] - predicted[a]);
      }
      return actual;
    });
    groupPositions = std::move(differences);
    RunningSums(groupPositions.data(), started, kVertexBytes[kPositions]);
  }
  sections[kPositions] = codec::EncodeVertices(groupPositions.data(), asset._VertexWieldRaw.size(), kVertexBytes[kPositions]);
  if (flags & kHasNormals) {
    Mesh shape;
    Dequantise(s, n, shape);
    std::vector<std::int8_t> predicted = PredictedNormalCodes(shape.vertices, m.triangles);
    predicted.resize(2 * n, 0);  // triangles that name no vertex: the read refuses them
    std::vector<std::int8_t> differences = s.normals;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t a = 0; a < 2; ++a) differences[4 * i + a] = Wrap(s.normals[4 * i + a] - predicted[2 * i + a]);
    RunningSums(differences.data(), n, kVertexBytes[kNormals]);
    sections[kNormals] = codec::EncodeVertices(differences.data(), n, kVertexBytes[kNormals]);
  }
  if (flags & kHasUv) sections[kUvs] = codec::EncodeVertices(s.uvs.data(), n, kVertexBytes[kUvs]);
  if (flags & kHasColors) {
    std::vector<std::uint8_t> groupColors(4 * asset._VertexWieldRaw.size(), 0);
    std::vector<char> seen(asset._VertexWieldRaw.size(), 0);
    bool shared = started == asset._VertexWieldRaw.size();
    for (std::size_t v = 0; v < n && shared; ++v) {
      std::uint8_t* c = &groupColors[4 * groupOf[v]];
      if (!seen[groupOf[v]]) {
        std::copy_n(&s.colors[4 * v], 4, c);
        seen[groupOf[v]] = 1;
      } else {
        shared = std::equal(c, c + 4, &s.colors[4 * v]);
      }
    }
    if (shared) flags |= kColorsPerGroup;
    sections[kColors] = shared ? codec::EncodeVertices(groupColors.data(), started, kVertexBytes[kColors])
                               : codec::EncodeVertices(s.colors.data(), n, kVertexBytes[kColors]);
  }
  std::vector<unsigned char> turns;
  sections[kTriangles] = codec::EncodeTriangles(TriangleList(m), n, turns);
  if (sections[kTriangles].empty()) return qb::Fail("the triangle codec cannot take the triangles");
  if (std::any_of(turns.begin(), turns.end(), [](unsigned char t) { return t != 0; })) {
    flags |= kHasTurns;
    sections[kTurns].assign(TurnBytes(m.triangles.size()), 0);
    for (std::size_t t = 0; t < turns.size(); ++t)
      sections[kTurns][t / 4] = static_cast<unsigned char>(sections[kTurns][t / 4] | (turns[t] << (2 * (t % 4))));
  }
  sections[kGroupStarts] = std::move(starts);
  sections[kGroupLinks] = codec::EncodeVertices(links.data(), links.size(), kVertexBytes[kGroupLinks]);
  std::vector<float> mask = asset._VertexMask;
  mask.resize(n, 0.0f);
  sections[kMask] = codec::EncodeVertices(mask.data(), n, kVertexBytes[kMask]);

  Writer w;
  w.bytes.insert(w.bytes.end(), std::begin(kMagic), std::end(kMagic));
  w.U32(kVersion);
  w.U32(flags);
  w.U32(static_cast<std::uint32_t>(n));
  w.U32(static_cast<std::uint32_t>(m.triangles.size()));
  w.U32(static_cast<std::uint32_t>(asset._VertexWieldRaw.size()));
  w.I32(s.positionGrid.exponent);
  for (std::int32_t o : s.positionGrid.origin) w.I32(o);
  w.I32(s.uvGrid.exponent);
  for (std::int32_t o : s.uvGrid.origin) w.I32(o);
  for (const auto& sec : sections) w.U32(static_cast<std::uint32_t>(sec.size()));
  for (const auto& sec : sections) w.bytes.insert(w.bytes.end(), sec.begin(), sec.end());
  w.U32(Crc32(w.bytes.data(), w.bytes.size()));
  return std::move(w.bytes);
}

}  // namespace

Result<std::vector<unsigned char>> EncodeBakeAsset(const DeformBakeSO& asset) { return Encode(asset); }

namespace {

// What the header says, once its layout, checksum, counts and section lengths hold.
struct Header {
  std::uint32_t flags = 0;
  std::uint32_t n = 0;  // vertices
  std::uint32_t m = 0;  // triangle indices
  std::uint32_t g = 0;  // welded groups
  Grid<3> positionGrid;
  Grid<2> uvGrid;
  std::array<std::uint64_t, kSectionCount> length{};
  std::array<bool, kSectionCount> present{};
  // What each vertex-codec section holds: a position per group, a link per vertex that
  // joins an earlier group, the rest one entry per vertex.
  std::array<std::uint32_t, kSectionCount> entries{};
  std::array<const unsigned char*, kSectionCount> at{};  // where each section starts
};

// The fixed fields, the section lengths against the file's size, and the checksum.
Result<Header> ReadLayout(const unsigned char* data, std::size_t size, const std::string& name) {
  if (size < kHeaderSize + 4)
    return Fail(name, "too short for a bake asset (" + std::to_string(size) + " bytes; the header alone is " +
                          std::to_string(kHeaderSize + 4) + ")");
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return Fail(name, "not a bake asset (the file does not start with QBBAKE)");
  Reader r(data);
  r.Skip(sizeof kMagic);
  std::uint32_t version = r.U32();
  if (version != kVersion)
    return Fail(name, "bake format version " + std::to_string(version) + ", but this game reads version " +
                          std::to_string(kVersion) + "; bake the model again");
  Header h;
  h.flags = r.U32();
  if (h.flags & ~kKnownFlags) return Fail(name, "unknown flags in the header (byte 12)");
  if ((h.flags & kColorsPerGroup) && !(h.flags & kHasColors))
    return Fail(name, "the header's flags give colours per welded group, but no colours (byte 12)");
  h.n = r.U32();
  h.m = r.U32();
  h.g = r.U32();
  h.positionGrid.exponent = r.I32();
  for (std::int32_t& o : h.positionGrid.origin) o = r.I32();
  h.uvGrid.exponent = r.I32();
  for (std::int32_t& o : h.uvGrid.origin) o = r.I32();
  std::uint64_t expected = kHeaderSize + 4;
  for (auto& len : h.length) expected += len = r.U32();
  if (expected != size)
    return Fail(name, "the header's section lengths call for " + std::to_string(expected) + " bytes, but the file has " +
                          std::to_string(size) + " (truncated or damaged)");
  std::uint32_t stored = 0;
  for (int k = 0; k < 4; ++k) stored |= static_cast<std::uint32_t>(data[size - 4 + static_cast<std::size_t>(k)]) << (8 * k);
  if (Crc32(data, size - 4) != stored)
    return Fail(name, "the checksum does not match: the file is damaged; bake the model again");
  h.present = {true,
               (h.flags & kHasNormals) != 0,
               (h.flags & kHasUv) != 0,
               (h.flags & kHasColors) != 0,
               true,
               (h.flags & kHasTurns) != 0,
               true,
               true,
               true};
  const unsigned char* p = data + r.Pos();
  for (int k = 0; k < kSectionCount; ++k) {
    h.at[k] = p;
    p += h.length[k];
  }
  return h;
}

// Counts before anything is allocated: a damaged count can neither overrun the data nor
// ask for more memory than its stream could describe.
Result<void> CheckCounts(const Header& h, const std::string& name) {
  const std::uint32_t n = h.n, m = h.m, g = h.g;
  if (n == 0 || n > kMaxVertices)
    return Fail(
        name, "the header's vertex count " + std::to_string(n) + " is out of range (1 to " + std::to_string(kMaxVertices) + ")");
  if (m == 0) return Fail(name, "the mesh has no triangles");
  if (m < 3 || m % 3 != 0 || m > kMaxIndices)
    return Fail(name, "the header's triangle index count " + std::to_string(m) + " is out of range (a multiple of 3, 3 to " +
                          std::to_string(kMaxIndices) + ")");
  if (g == 0 || g > n)
    return Fail(name, "the header's group count " + std::to_string(g) + " is out of range (1 to the vertex count, " +
                          std::to_string(n) + ")");
  return {};
}

// Each section's length against what its count of entries can take.
Result<void> CheckSectionLengths(const Header& h, const std::string& name) {
  const std::uint32_t n = h.n, m = h.m;
  for (int k = 0; k < kSectionCount; ++k) {
    if (!h.present[k] && h.length[k] != 0)
      return Fail(name, "the header gives " + std::string(kSectionName[k]) + " bytes, but its flags say there are none");
    if (!h.present[k]) continue;
    const std::size_t len = static_cast<std::size_t>(h.length[k]);
    if (k == kTurns || k == kGroupStarts) {
      const std::size_t want = k == kTurns ? TurnBytes(m) : StartBytes(n);
      if (len != want)
        return Fail(name, "the " + std::string(kSectionName[k]) + " take " + std::to_string(len) + " bytes, but " +
                              std::to_string(k == kTurns ? m / 3 : n) + (k == kTurns ? " triangles" : " vertices") + " take " +
                              std::to_string(want) + " (damaged)");
      continue;
    }
    bool fits =
        k == kTriangles ? m <= codec::MaxIndexCountFor(len) : h.entries[k] <= codec::MaxVertexCountFor(len, kVertexBytes[k]);
    if (!fits)
      return Fail(name, "the " + std::string(kSectionName[k]) + " take " + std::to_string(len) + " bytes, too few for " +
                            std::to_string(k == kTriangles ? m : h.entries[k]) +
                            (k == kTriangles ? " triangle indices" : " entries") + " (damaged)");
  }
  return {};
}

Result<void> CheckGrids(const Header& h, const std::string& name) {
  if (!GridInRange(h.positionGrid)) return Fail(name, "the position grid in the header is out of range (damaged)");
  if (h.present[kUvs] ? !GridInRange(h.uvGrid) : (h.uvGrid.exponent != 0 || h.uvGrid.origin[0] != 0 || h.uvGrid.origin[1] != 0))
    return Fail(name, "the uv grid in the header is out of range (damaged)");
  return {};
}

Result<Header> ReadHeader(const unsigned char* data, std::size_t size, const std::string& name) {
  Result<Header> header = ReadLayout(data, size, name);
  if (!header) return header;
  Header& h = *header;
  if (Result<void> counts = CheckCounts(h, name); !counts) return qb::Fail(counts.Error());
  h.entries = {h.g, h.n, h.n, (h.flags & kColorsPerGroup) ? h.g : h.n, 0, 0, 0, h.n - h.g, h.n};
  if (Result<void> lengths = CheckSectionLengths(h, name); !lengths) return qb::Fail(lengths.Error());
  if (Result<void> grids = CheckGrids(h, name); !grids) return qb::Fail(grids.Error());
  return header;
}

// A vertex-codec section into `out`, room for its entries; the codec's error code, or 0.
int DecodeSection(const Header& h, Section k, void* out) {
  return codec::DecodeVertices(out, h.entries[k], kVertexBytes[k], h.at[k], static_cast<std::size_t>(h.length[k]));
}

struct Groups {
  std::vector<std::uint32_t> of;     // each vertex's group
  std::vector<std::uint32_t> sizes;  // each group's member count
};

// A vertex starts the next group or joins one started before it, so groups go by their
// lowest member and members ascend.
Result<Groups> ReadGroups(const Header& h, const std::string& name) {
  const std::uint32_t n = h.n, g = h.g;
  std::vector<std::uint32_t> links(n - g);
  if (int code = DecodeSection(h, kGroupLinks, links.data())) return Fail(name, DamagedStream(kGroupLinks, code));
  const unsigned char* starts = h.at[kGroupStarts];
  if (n % 8 != 0 && (starts[n / 8] >> (n % 8)) != 0)
    return Fail(name, "the welded group starts have bits past the last vertex (damaged)");
  Groups groups;
  groups.of.resize(n);
  groups.sizes.assign(g, 0);
  std::uint32_t started = 0;
  std::size_t linked = 0;
  for (std::uint32_t v = 0; v < n; ++v) {
    if ((starts[v / 8] >> (v % 8)) & 1u) {
      if (started == g) return Fail(name, "more welded groups start than the header's " + std::to_string(g) + " (damaged)");
      groups.of[v] = started++;
    } else {
      if (linked == links.size())
        return Fail(name, "more vertices join an earlier welded group than the header's counts leave room for (damaged)");
      const std::uint32_t back = links[linked++];
      if (back == 0 || back > started)
        return Fail(name, "vertex " + std::to_string(v) + " joins the welded group " + std::to_string(back) + " back, but " +
                              std::to_string(started) +
                              " have started: the groups are out of order (they go by their lowest vertex)");
      groups.of[v] = started - back;
    }
    ++groups.sizes[groups.of[v]];
  }
  if (started != g)
    return Fail(name,
                "welded group " + std::to_string(started) + " is empty (the header counts " + std::to_string(g) + " groups)");
  return groups;
}

// Each group's position as its difference from the walk's prediction; the positions are
// worked out once the triangles are read.
Result<std::vector<std::uint16_t>> ReadPositionDifferences(const Header& h, const std::string& name) {
  std::vector<std::uint16_t> differences(4u * h.g);
  if (int code = DecodeSection(h, kPositions, differences.data())) return Fail(name, DamagedStream(kPositions, code));
  UndoRunningSums(differences.data(), h.g, kVertexBytes[kPositions]);
  for (std::uint32_t k = 0; k < h.g; ++k)
    if (differences[4u * k + 3] != 0)
      return Fail(name, "welded group " + std::to_string(k) + " has a non-zero fourth position component (damaged)");
  return differences;
}

// Each normal's code as its difference from the one the positions and triangles give,
// four bytes a vertex; none without normals.
Result<std::vector<std::int8_t>> ReadNormalDifferences(const Header& h, const std::string& name) {
  std::vector<std::int8_t> differences;
  if (!h.present[kNormals]) return differences;
  differences.resize(4u * h.n);
  if (int code = DecodeSection(h, kNormals, differences.data())) return Fail(name, DamagedStream(kNormals, code));
  UndoRunningSums(differences.data(), h.n, kVertexBytes[kNormals]);
  for (std::uint32_t i = 0; i < h.n; ++i)
    if (differences[4 * i + 2] != 0 || differences[4 * i + 3] != 0)
      return Fail(name, "the normal of vertex " + std::to_string(i) + " has non-zero spare bytes (damaged)");
  return differences;
}

Result<std::vector<std::uint16_t>> ReadUvs(const Header& h, const std::string& name) {
  std::vector<std::uint16_t> uvs;
  if (!h.present[kUvs]) return uvs;
  uvs.resize(2u * h.n);
  if (int code = DecodeSection(h, kUvs, uvs.data())) return Fail(name, DamagedStream(kUvs, code));
  if (!GridStartsAtTheLowestValue<2>(uvs, 2)) return Fail(name, "the uv grid does not start at the lowest uv (damaged)");
  return uvs;
}

// Four bytes a vertex, each member of a group given its group's where they are stored
// once per group.
Result<std::vector<std::uint8_t>> ReadColors(const Header& h, const Groups& groups, const std::string& name) {
  std::vector<std::uint8_t> colors;
  if (!h.present[kColors]) return colors;
  colors.resize(4u * h.n);
  if (int code = DecodeSection(h, kColors, colors.data())) return Fail(name, DamagedStream(kColors, code));
  // From the last group back, so that no entry is overwritten before it is read.
  if (h.flags & kColorsPerGroup)
    for (std::uint32_t v = h.n; v-- > 0;) std::copy_n(&colors[4u * groups.of[v]], 4, &colors[4u * v]);
  return colors;
}

// Triangle t's turn: its first corner is that many on from the one the codec gives
// back. Without stored turns every triangle starts where the codec starts it.
unsigned TurnOf(const Header& h, std::uint32_t t) { return h.present[kTurns] ? (h.at[kTurns][t / 4] >> (2 * (t % 4))) & 3u : 0u; }

// The triangles as the codec gives them back, before their turns.
Result<std::vector<std::uint32_t>> ReadTriangles(const Header& h, const std::string& name) {
  const std::uint32_t m = h.m;
  std::vector<std::uint32_t> coded(m);
  if (int code = codec::DecodeTriangles(coded.data(), m, h.at[kTriangles], static_cast<std::size_t>(h.length[kTriangles])))
    return Fail(name, DamagedStream(kTriangles, code));
  if (h.present[kTurns] && (m / 3) % 4 != 0 && (h.at[kTurns][m / 12] >> (2 * ((m / 3) % 4))) != 0)
    return Fail(name, "the triangle turns have bits past the last triangle (damaged)");
  return coded;
}

Result<std::vector<float>> ReadMask(const Header& h, const std::string& name) {
  std::vector<float> mask(h.n);
  if (int code = DecodeSection(h, kMask, mask.data())) return Fail(name, DamagedStream(kMask, code));
  return mask;
}

// Each triangle started at its own first corner, every corner naming a vertex.
Result<std::vector<int>> TurnTriangles(const Header& h, const std::vector<std::uint32_t>& coded, const std::string& name) {
  std::vector<int> triangles(h.m);
  for (std::uint32_t t = 0; t < h.m / 3; ++t) {
    const unsigned turn = TurnOf(h, t);
    if (turn > 2) return Fail(name, "triangle " + std::to_string(t) + " has turn 3 (0 to 2; damaged)");
    for (unsigned c = 0; c < 3; ++c) {
      const std::uint32_t index = coded[3 * t + (turn + c) % 3];
      if (index >= h.n)
        return Fail(name, "triangle " + std::to_string(t) + " names vertex " + std::to_string(index) + ", but the mesh has " +
                              std::to_string(h.n) + " vertices (damaged)");
      triangles[3 * t + c] = static_cast<int>(index);
    }
  }
  return triangles;
}

// The groups' positions (four steps a group), each the walk's prediction plus its
// stored difference.
Result<std::vector<std::uint16_t>> WalkPositions(const Header& h, const std::vector<int>& triangles, const Groups& groups,
                                                 const std::vector<std::uint16_t>& differences, const std::string& name) {
  std::vector<std::uint16_t> positions(4u * h.g, 0);
  WalkPositionPredictions(triangles, groups.of, h.g, [&](std::uint32_t group, const Steps& predicted) {
    Steps actual;
    for (std::size_t a = 0; a < 3; ++a) {
      actual[a] = (predicted[a] + JoinDifference(differences[4u * group + a])) & 0xFFFF;
      positions[4u * group + a] = static_cast<std::uint16_t>(actual[a]);
    }
    return actual;
  });
  if (!GridStartsAtTheLowestValue<3>(positions, 4))
    return Fail(name, "the position grid does not start at the lowest position (damaged)");
  return positions;
}

// The normals from their stored differences, once the mesh has its positions and
// triangles.
Result<void> DecodeNormals(const Header& h, const std::vector<std::int8_t>& differences, Mesh& mesh, const std::string& name) {
  if (!h.present[kNormals]) return {};
  const std::vector<std::int8_t> predicted = PredictedNormalCodes(mesh.vertices, mesh.triangles);
  mesh.normals.resize(h.n);
  for (std::uint32_t i = 0; i < h.n; ++i) {
    const std::int8_t x = Wrap(predicted[2 * i] + differences[4 * i]), y = Wrap(predicted[2 * i + 1] + differences[4 * i + 1]);
    if (std::abs(x) > static_cast<int>(kOctScale) || std::abs(y) > static_cast<int>(kOctScale))
      return Fail(name, "the normal of vertex " + std::to_string(i) + " is out of range (damaged)");
    mesh.normals[i] = OctDecode(x, y);
  }
  return {};
}

std::vector<IntArray> WeldedGroups(const Groups& groups) {
  std::vector<IntArray> welded(groups.sizes.size());
  for (std::size_t k = 0; k < welded.size(); ++k) welded[k]._Data.reserve(groups.sizes[k]);
  for (std::size_t v = 0; v < groups.of.size(); ++v) welded[groups.of[v]]._Data.push_back(static_cast<int>(v));
  return welded;
}

}  // namespace

// The welded groups first (positions, and colours, may be stored once per group), then
// the other sections in file order; the positions and the normals, stored as differences
// from predictions, are worked out once the triangles are read.
BakeAssetRead DecodeBakeAsset(const unsigned char* data, std::size_t size, const std::string& name) {
  Result<Header> header = ReadHeader(data, size, name);
  if (!header) return qb::Fail(header.Error());
  const Header& h = *header;
  Result<Groups> groups = ReadGroups(h, name);
  if (!groups) return qb::Fail(groups.Error());
  Result<std::vector<std::uint16_t>> positionDifferences = ReadPositionDifferences(h, name);
  if (!positionDifferences) return qb::Fail(positionDifferences.Error());
  Result<std::vector<std::int8_t>> normalDifferences = ReadNormalDifferences(h, name);
  if (!normalDifferences) return qb::Fail(normalDifferences.Error());
  Result<std::vector<std::uint16_t>> uvs = ReadUvs(h, name);
  if (!uvs) return qb::Fail(uvs.Error());
  Result<std::vector<std::uint8_t>> colors = ReadColors(h, *groups, name);
  if (!colors) return qb::Fail(colors.Error());
  Result<std::vector<std::uint32_t>> coded = ReadTriangles(h, name);
  if (!coded) return qb::Fail(coded.Error());
  Result<std::vector<float>> mask = ReadMask(h, name);
  if (!mask) return qb::Fail(mask.Error());
  Result<std::vector<int>> triangles = TurnTriangles(h, *coded, name);
  if (!triangles) return qb::Fail(triangles.Error());
  Result<std::vector<std::uint16_t>> groupPositions = WalkPositions(h, *triangles, *groups, *positionDifferences, name);
  if (!groupPositions) return qb::Fail(groupPositions.Error());

  Streams s;
  s.positionGrid = h.positionGrid;
  s.uvGrid = h.uvGrid;
  s.positions.resize(4u * h.n);
  for (std::uint32_t v = 0; v < h.n; ++v) std::copy_n(&(*groupPositions)[4u * groups->of[v]], 4, &s.positions[4u * v]);
  s.uvs = std::move(*uvs);
  s.colors = std::move(*colors);
  auto mesh = std::make_shared<Mesh>();
  mesh->triangles = std::move(*triangles);
  Dequantise(s, h.n, *mesh);
  if (Result<void> normals = DecodeNormals(h, *normalDifferences, *mesh, name); !normals) return qb::Fail(normals.Error());

  auto asset = std::make_shared<DeformBakeSO>();
  asset->_VertexMask = std::move(*mask);
  asset->_VertexWieldRaw = WeldedGroups(*groups);
  if (Result<void> checked = CheckBakeData(*mesh, asset->_VertexWieldRaw, asset->_VertexMask); !checked)
    return Fail(name, checked.Error());
  asset->_Mesh = std::move(mesh);
  asset->OnLoaded();
  return BakeAssetRead(std::move(asset));
}

BakeAssetRead ReadBakeAssetFile(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return Fail(path, "cannot read the bake asset (" + bytes.Error() + ")");
  return DecodeBakeAsset(bytes->data(), bytes->size(), path);
}

Result<void> WriteBakeAssetFile(const std::string& path, const DeformBakeSO& asset) {
  if (!asset._Mesh) return Fail(path + ": nothing to write (the asset has no mesh)");
  Result<std::vector<unsigned char>> encoded = Encode(asset);
  if (!encoded) return Fail(path, encoded.Error());
  const std::vector<unsigned char>& bytes = *encoded;
  // What is written must read back as exactly this asset: a mesh that was not prepared
  // for the format (PrepareBakeMesh) would come back moved, its groups no longer true.
  {
    BakeAssetRead back = DecodeBakeAsset(bytes.data(), bytes.size(), path);
    if (!back) return qb::Fail(back.Error());
    if (!SameBakeContent(**back, asset))
      return Fail(path + ": the mesh is not in the bake format's precision (prepare it with PrepareBakeMesh before baking)");
  }
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(temp + ": cannot create the file");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return Fail(temp + ": cannot write the file (disk full?)");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return Fail(path + ": cannot replace the file (" + ec.message() + ")");
  }
  return {};
}

bool SameBakeContent(const DeformBakeSO& a, const DeformBakeSO& b) {
  if (!a._Mesh || !b._Mesh) return a._Mesh == b._Mesh;
  auto same = [](const auto& x, const auto& y) {
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
  };
  const Mesh& p = *a._Mesh;
  const Mesh& q = *b._Mesh;
  if (!same(p.vertices, q.vertices) || !same(p.normals, q.normals) || !same(p.uv, q.uv) || !same(p.colors, q.colors) ||
      p.triangles != q.triangles || !same(a._VertexMask, b._VertexMask) || a._VertexWieldRaw.size() != b._VertexWieldRaw.size())
    return false;
  for (std::size_t g = 0; g < a._VertexWieldRaw.size(); ++g)
    if (a._VertexWieldRaw[g]._Data != b._VertexWieldRaw[g]._Data) return false;
  return true;
}

}  // namespace qb
