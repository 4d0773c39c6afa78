// Validation of bake data; every message names the vertex, triangle or group concerned.
#include "deformation/CheckBakeData.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace qb {

namespace {
std::string Str(std::size_t v) { return std::to_string(v); }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Hashes positions for the exact-match lookups below. Positions that compare equal must hash
// equal, or the containers would treat one position as two.
struct KeyHash {
  std::size_t operator()(const Vec3& p) const {
    auto bits = [](float f) {
      // Looks like a no-op, but -0 also compares equal to 0, so this replaces it with +0. Without
      // it the two zeros would hash from different bits (0x80000000 and 0).
      if (f == 0.0f) f = 0.0f;
      std::uint32_t u;
      std::memcpy(&u, &f, sizeof u);
      return static_cast<std::uint64_t>(u);
    };
    // Different multipliers for x and y make the hash depend on which axis holds a value, so
    // points with swapped coordinates seldom collide.
    std::uint64_t h = (bits(p.x) * 0x9E3779B97F4A7C15ull) ^ (bits(p.y) * 0xC2B2AE3D27D4EB4Full) ^ bits(p.z);
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};
}  // namespace

Result<void> CheckBakeMesh(const Mesh& mesh) {
  const std::size_t n = mesh.vertices.size();
  if (n == 0) return Fail("the mesh has no vertices");
  // The limit is 536870911, so every vertex number also fits the int indices and the 32-bit group
  // numbers used below.
  if (n > 0x7FFFFFFFu / 4) return Fail("the mesh has " + Str(n) + " vertices, more than the game can index");
  // Normals, uvs and colours are optional: an empty array passes, but one that is present needs an
  // entry per vertex.
  if (!mesh.normals.empty() && mesh.normals.size() != n)
    return Fail("the mesh has " + Str(mesh.normals.size()) + " normals for " + Str(n) + " vertices");
  if (!mesh.uv.empty() && mesh.uv.size() != n)
    return Fail("the mesh has " + Str(mesh.uv.size()) + " uvs for " + Str(n) + " vertices");
  if (!mesh.colors.empty() && mesh.colors.size() != n)
    return Fail("the mesh has " + Str(mesh.colors.size()) + " colours for " + Str(n) + " vertices");
  for (std::size_t v = 0; v < n; ++v)
    if (!Finite(mesh.vertices[v])) return Fail("vertex " + Str(v) + " has a position that is not a finite number");
  if (mesh.triangles.empty()) return Fail("the mesh has no triangles");
  if (mesh.triangles.size() % 3 != 0)
    return Fail("the triangle list has " + Str(mesh.triangles.size()) + " indices, not a multiple of 3");
  for (std::size_t k = 0; k < mesh.triangles.size(); ++k) {
    int i = mesh.triangles[k];
    // Index k belongs to triangle k / 3, so a bad entry at k = 7 is reported as triangle 2.
    if (i < 0 || static_cast<std::size_t>(i) >= n)
      return Fail("triangle " + Str(k / 3) + " names vertex " + std::to_string(i) + ", but the mesh has " + Str(n) + " vertices");
  }
  return {};
}

std::size_t CountDistinctPositions(const Mesh& mesh) {
  std::unordered_set<Vec3, KeyHash> seen(mesh.vertices.begin(), mesh.vertices.end());
  return seen.size();
}

Result<void> CheckBakeData(const Mesh& mesh, const std::vector<IntArray>& groups, const std::vector<float>& mask) {
  // This has to run first: the code below indexes the vertex arrays with the triangle corners
  // unchecked, and compares positions on the assumption that none is NaN.
  if (Result<void> meshChecked = CheckBakeMesh(mesh); !meshChecked) return meshChecked;
  const std::size_t n = mesh.vertices.size();

  // Every vertex in exactly one group; members ascending; groups ordered by their first
  // member; one position per group and one group per position.
  std::vector<std::int32_t> groupOf(n, -1);
  std::unordered_map<Vec3, std::size_t, KeyHash> positionGroup;
  positionGroup.reserve(groups.size());
  // Starts below every valid index, so a first group that begins with vertex 0 passes the order
  // test.
  int previousFirst = -1;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::vector<int>& members = groups[g]._Data;
    if (members.empty()) return Fail("welded group " + Str(g) + " is empty");
    for (std::size_t k = 0; k < members.size(); ++k) {
      int m = members[k];
      if (m < 0 || static_cast<std::size_t>(m) >= n)
        return Fail("welded group " + Str(g) + " names vertex " + std::to_string(m) + ", but the mesh has " + Str(n) +
                    " vertices");
      // groupOf doubles as the visited mark. A vertex repeated inside one group is caught here
      // too, before the order test, and the message then names the same group twice.
      if (groupOf[static_cast<std::size_t>(m)] >= 0)
        return Fail("vertex " + std::to_string(m) + " is in welded groups " +
                    std::to_string(groupOf[static_cast<std::size_t>(m)]) + " and " + Str(g));
      groupOf[static_cast<std::size_t>(m)] = static_cast<std::int32_t>(g);
      // Ascending members make members[0] the lowest vertex of the group, which the test between
      // groups relies on.
      if (k > 0 && m <= members[k - 1]) return Fail("welded group " + Str(g) + " is not in ascending vertex order");
      if (!(mesh.vertices[static_cast<std::size_t>(m)] == mesh.vertices[static_cast<std::size_t>(members[0])]))
        return Fail("welded group " + Str(g) + " holds vertices " + std::to_string(members[0]) + " and " + std::to_string(m) +
                    " whose positions differ");
    }
    // With vertices 0 and 2 welded, the groups {0, 2}, {1} pass, while {1}, {0, 2} fail at group 1
    // because 0 is not above 1.
    if (members[0] <= previousFirst)
      return Fail("welded group " + Str(g) + " is out of order (groups go by their lowest vertex)");
    previousFirst = members[0];
    // try_emplace leaves an existing entry alone, so on a duplicate it->second is still the
    // earlier group with this position.
    auto [it, added] = positionGroup.try_emplace(mesh.vertices[static_cast<std::size_t>(members[0])], g);
    if (!added)
      return Fail("welded groups " + Str(it->second) + " and " + Str(g) + " share one position and should be one group");
  }
  for (std::size_t v = 0; v < n; ++v)
    if (groupOf[v] < 0) return Fail("vertex " + Str(v) + " is in no welded group");

  if (mask.size() != n) return Fail("the vertex mask has " + Str(mask.size()) + " entries for " + Str(n) + " vertices");
  for (std::size_t v = 0; v < n; ++v) {
    float m = mask[v];
    // Written as a negated range test so that a NaN mask value is refused as well.
    if (!(m >= 0.0f && m <= 1.0f)) return Fail("the vertex mask of vertex " + Str(v) + " is not in [0, 1]");
    // The loop above guarantees a group for v. Comparing each member with the first is enough to
    // prove the whole group equal.
    int first = groups[static_cast<std::size_t>(groupOf[v])]._Data[0];
    if (mask[static_cast<std::size_t>(first)] != m)
      return Fail("vertices " + std::to_string(first) + " and " + Str(v) + " are welded but have different mask values");
  }

  // The crumple reaches a vertex through the triangles only: as a corner, or as the
  // welded mate of a corner.
  std::vector<char> reached(n, 0);
  for (int i : mesh.triangles) reached[static_cast<std::size_t>(i)] = 1;
  // Carries reach from corners to their mates: if vertices 0 and 4 are welded and only 0 is a
  // corner, the group is marked and 4 passes too.
  std::vector<char> groupReached(groups.size(), 0);
  for (std::size_t v = 0; v < n; ++v)
    if (reached[v]) groupReached[static_cast<std::size_t>(groupOf[v])] = 1;
  for (std::size_t v = 0; v < n; ++v)
    if (!groupReached[static_cast<std::size_t>(groupOf[v])])
      return Fail("vertex " + Str(v) +
                  " is neither a corner of a triangle nor welded to one, so the crumple could never reach it");
  return {};
}

}  // namespace qb
