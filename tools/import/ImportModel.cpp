#include "tools/import/ImportModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include <meshoptimizer.h>

#include "tools/import/CreaseNormals.h"
#include "tools/import/Subdivide.h"

namespace qb::import {

namespace {

std::uint32_t Bits(float f) {
  if (f == 0.0f) f = 0.0f;  // -0 and +0 are one place
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Sine and cosine that are exact at quarter turns, so a model turned by 90 degrees
// keeps its coordinates bit for bit (only their signs and axes change).
void SinCos(float degrees, float& s, float& c) {
  const double turns = std::fmod(static_cast<double>(degrees) / 90.0, 4.0);
  if (turns == std::floor(turns)) {
    const int q = (static_cast<int>(turns) + 4) % 4;
    const float sines[4] = {0, 1, 0, -1};
    s = sines[q];
    c = sines[(q + 1) % 4];
    return;
  }
  const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  s = static_cast<float>(std::sin(r));
  c = static_cast<float>(std::cos(r));
}

Vec3 Turned(Vec3 p, float sy, float cy, float sx, float cx) {
  // About +y: +z towards +x.
  Vec3 q{p.x * cy + p.z * sy, p.y, p.z * cy - p.x * sy};
  // About +x: +y towards +z.
  return {q.x, q.y * cx - q.z * sx, q.y * sx + q.z * cx};
}

int Channel8(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

using VertexKey = std::tuple<int, std::uint32_t, std::uint32_t, std::uint32_t, int, std::uint32_t, std::uint32_t>;

int UsedVertices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
  std::vector<char> used(vertexCount, 0);
  int n = 0;
  for (std::uint32_t i : indices)
    if (!used[i]) {
      used[i] = 1;
      ++n;
    }
  return n;
}

}  // namespace

int ImportedMesh::DistinctPositions() const {
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> seen;
  for (const Vec3& p : positions) seen.insert({Bits(p.x), Bits(p.y), Bits(p.z)});
  return static_cast<int>(seen.size());
}

ImportResult ImportModel(const SourceModel& source, const ImportOptions& options) {
  ImportedModel out;
  if (source.corners.empty() || source.corners.size() % 3 != 0) {
    return Fail("the model has no triangles");
  }
  if (!(options.radius > 0.0f) || !std::isfinite(options.radius)) {
    return Fail("the radius must be a positive number");
  }

  // Each distinct position is transformed once; every corner then copies the result, so
  // corners that met in the source still meet bit for bit.
  float sy, cy, sx, cx;
  SinCos(options.turnDegrees, sy, cy);
  SinCos(options.tiltDegrees, sx, cx);
  std::vector<Vec3> positions(source.positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = Turned(source.positions[i], sy, cy, sx, cx);
  std::vector<char> used(positions.size(), 0);
  for (const SourceCorner& c : source.corners) used[static_cast<std::size_t>(c.position)] = 1;
  Vec3 lo, hi;
  bool first = true;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (!used[i]) continue;
    lo = first ? positions[i] : Vec3::Min(lo, positions[i]);
    hi = first ? positions[i] : Vec3::Max(hi, positions[i]);
    first = false;
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  double far = 0;
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (used[i]) {
      // In doubles: the squares are exact, so a model turned by quarter turns gets the
      // same radius, and the same scale, as the unturned one.
      const double dx = static_cast<double>(positions[i].x) - centre.x, dy = static_cast<double>(positions[i].y) - centre.y,
                   dz = static_cast<double>(positions[i].z) - centre.z;
      far = std::max(far, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
  if (!(far > 1e-12) || !std::isfinite(far)) {
    return Fail("every position of the model is the same point");
  }
  const float scale = static_cast<float>(options.radius / far);
  for (Vec3& p : positions) p = (p - centre) * scale;

  std::vector<int> cornerPositions(source.corners.size());
  for (std::size_t k = 0; k < source.corners.size(); ++k) cornerPositions[k] = source.corners[k].position;
  const std::vector<Vec3> normals = CreaseNormals(positions, cornerPositions, options.creaseDegrees);

  // One vertex per distinct (position, normal, colour[, uv]) corner.
  ImportedMesh& mesh = out.mesh;
  std::map<VertexKey, std::uint32_t> vertexOf;
  std::vector<std::uint32_t> indices;
  indices.reserve(source.corners.size());
  for (std::size_t t = 0; t < source.corners.size() / 3; ++t) {
    const int a = cornerPositions[3 * t], b = cornerPositions[3 * t + 1], c = cornerPositions[3 * t + 2];
    // Two corners on one position: a face with no area, which only confuses normals.
    if (a == b || b == c || a == c) {
      ++out.droppedTriangles;
      continue;
    }
    for (std::size_t k = 3 * t; k < 3 * t + 3; ++k) {
      const SourceCorner& corner = source.corners[k];
      const Vec3& n = normals[k];
      const int rgb = (Channel8(corner.color.r) << 16) | (Channel8(corner.color.g) << 8) | Channel8(corner.color.b);
      const bool uv = options.keepUv && corner.hasUv;
      VertexKey key{
          corner.position, Bits(n.x), Bits(n.y), Bits(n.z), rgb, uv ? Bits(corner.uv.x) : 0u, uv ? Bits(corner.uv.y) : 0u};
      auto [it, added] = vertexOf.try_emplace(key, static_cast<std::uint32_t>(mesh.positions.size()));
      if (added) {
        mesh.positions.push_back(positions[static_cast<std::size_t>(corner.position)]);
        mesh.normals.push_back(n);
        mesh.colors.push_back(Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1));
        if (options.keepUv) mesh.uv.push_back(uv ? corner.uv : Vec2{});
      }
      indices.push_back(it->second);
    }
  }
  if (indices.empty()) {
    return Fail("every face of the model has no area (two corners at one position)");
  }
  out.verticesBeforeSimplify = static_cast<int>(mesh.positions.size());
  out.trianglesBeforeSimplify = static_cast<int>(indices.size() / 3);

  mesh.indices = std::move(indices);
  while (options.minVertices > 0 && static_cast<int>(mesh.positions.size()) < options.minVertices) {
    ImportedMesh finer = Subdivided(mesh);
    if (options.maxVertices > 0 && static_cast<int>(finer.positions.size()) > options.maxVertices) break;
    mesh = std::move(finer);
    ++out.subdivisions;
  }
  indices = std::move(mesh.indices);

  // The simplifier only ever keeps existing vertices, so welded positions stay welded;
  // it keeps seams (equal positions with different attributes) from tearing.
  const std::size_t nv = mesh.positions.size();
  if (options.maxVertices > 0 && static_cast<int>(nv) > options.maxVertices) {
    out.simplified = true;
    std::vector<std::uint32_t> best = indices;
    double fraction = static_cast<double>(options.maxVertices) / static_cast<double>(nv);
    for (int attempt = 0; attempt < 12; ++attempt) {
      std::size_t target = static_cast<std::size_t>(static_cast<double>(indices.size()) * fraction) / 3 * 3;
      target = std::max<std::size_t>(target, 3);
      std::vector<std::uint32_t> simpler(indices.size());
      float error = 0;
      simpler.resize(meshopt_simplify(simpler.data(), indices.data(), indices.size(), &mesh.positions[0].x, nv, sizeof(Vec3),
                                      target, 1.0f, 0, &error));
      if (simpler.empty()) break;
      best = std::move(simpler);
      const int usedNow = UsedVertices(best, nv);
      if (usedNow <= options.maxVertices) break;
      fraction *= 0.85 * static_cast<double>(options.maxVertices) / usedNow;
    }
    indices = std::move(best);
    out.budgetReached = UsedVertices(indices, nv) <= options.maxVertices;
  }

  // Cache-friendly order, then the vertices in first-use order with the unused ones
  // gone: the crumple walk reaches a vertex only through a triangle.
  meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), nv);
  std::vector<unsigned int> remap(nv);
  const std::size_t kept = meshopt_optimizeVertexFetchRemap(remap.data(), indices.data(), indices.size(), nv);
  ImportedMesh compact;
  compact.positions.resize(kept);
  compact.normals.resize(kept);
  compact.colors.resize(kept);
  if (options.keepUv) compact.uv.resize(kept);
  for (std::size_t v = 0; v < nv; ++v) {
    if (remap[v] == ~0u) continue;
    compact.positions[remap[v]] = mesh.positions[v];
    compact.normals[remap[v]] = mesh.normals[v];
    compact.colors[remap[v]] = mesh.colors[v];
    if (options.keepUv) compact.uv[remap[v]] = mesh.uv[v];
  }
  compact.indices.resize(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) compact.indices[i] = remap[indices[i]];
  out.mesh = std::move(compact);
  return out;
}

}  // namespace qb::import
