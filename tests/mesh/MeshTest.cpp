// Mesh copies, the partial normal recomputation and the upload snapshot.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Random.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/mesh/VertexTriangles.h"

using namespace qb;

namespace {
// Builds small meshes and checks what a copy, an upload and a normal recomputation leave in their
// arrays. VertexTriangles turns a triangle list into the triangles at each vertex, and the partial
// RecalculateNormals works from that table, so it has to be built from the same triangles.
// SameBits compares raw bytes, so +0 and -0 count as different, and it skips memcmp for empty
// vectors, whose data() may be null.
bool SameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}
}  // namespace

TEST(Mesh, CopyIsDeepAndCarriesNoUploadState) {
  Mesh a = MeshShapes::Cube24();
  a.colors.assign(a.vertices.size(), Color(1, 0, 0, 1));
  a.UploadMeshData();
  Mesh b = a;
  EXPECT_EQ(b.vertices, a.vertices);
  EXPECT_EQ(b.colors, a.colors);
  EXPECT_EQ(b.triangles, a.triangles);
  EXPECT_EQ(b.GetBounds().extents, a.GetBounds().extents);
  EXPECT_EQ(b.Uploaded(), nullptr);
  b.vertices[0] = {9, 9, 9};
  EXPECT_NE(a.vertices[0], b.vertices[0]);
}

TEST(Mesh, UploadKeepsWhatWasPushedWhileTheArraysMoveOn) {
  Mesh m = MeshShapes::Triangle();
  std::uint64_t v0 = m.Version();
  m.UploadMeshData();
  ASSERT_NE(m.Uploaded(), nullptr);
  EXPECT_GT(m.Version(), v0);
  // Written after the upload, so the snapshot must still show the old normal (0, 0, -1) until the
  // next UploadMeshData.
  m.normals[1] = {1, 2, 3};
  EXPECT_EQ(m.Uploaded()->normals[1], (Vec3{0, 0, -1}));
  int told = 0;
  m.SetUploadListener([&](const Mesh&, std::span<const int> changed, bool all) {
    ++told;
    EXPECT_FALSE(all);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], 1);
  });
  std::vector<int> changed{1};
  m.UploadMeshData(changed);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(m.Uploaded()->normals[1], (Vec3{1, 2, 3}));
}

// The partial recomputation must give the very bits of the full one, including for a
// triangle that names a vertex twice and a vertex used by many triangles.
TEST(Mesh, PartialNormalsMatchTheFullRecomputationBitForBit) {
  Mesh m = MeshShapes::UvSphere(8, 12);
  // Two triangles that name a vertex twice: 5 in the first, 7 in the second. They are added before
  // the table is built, so it includes them.
  m.triangles.insert(m.triangles.end(), {5, 5, 20, 7, 30, 7});
  Random rnd(3);
  for (Vec3& p : m.vertices) p += Vec3{rnd.Range(-0.1f, 0.1f), rnd.Range(-0.1f, 0.1f), rnd.Range(-0.1f, 0.1f)};
  VertexTriangles adj;
  adj.Build(m.VertexCount(), m.triangles);
  Mesh full = m;
  full.RecalculateNormals();
  Mesh part = m;
  // The old normals are wiped so that a vertex the partial pass skipped would show up as zero and
  // not pass on a leftover value.
  part.normals.assign(m.vertices.size(), Vec3{});
  std::vector<int> all;
  for (int v = 0; v < m.VertexCount(); ++v) all.push_back(v);
  part.RecalculateNormals(all, adj);
  EXPECT_TRUE(SameBits(full.normals, part.normals));
}

TEST(VertexTriangles, ListsTrianglesAscendingWithRepeats) {
  VertexTriangles adj;
  // The triangles are (0,1,2), (2,2,3) and (3,1,0). Vertex 2 is in triangle 0 once and in triangle
  // 1 twice, hence 0, 1, 1.
  adj.Build(4, {0, 1, 2, 2, 2, 3, 3, 1, 0});
  auto of = [&](int v) {
    auto s = adj.Of(v);
    return std::vector<int>(s.begin(), s.end());
  };
  EXPECT_EQ(of(0), (std::vector<int>{0, 2}));
  EXPECT_EQ(of(2), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(of(3), (std::vector<int>{1, 2}));
}

TEST(MeshShapes, SphereSeamsAndPolesAreExactlyEqualAndNormalsPointOut) {
  Mesh s = MeshShapes::UvSphere(6, 8);
  // Eight segments take nine vertices a row, since the seam column is stored twice: column 0 and
  // column 8 share a position.
  const int row = 9;
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(s.vertices[i * row], s.vertices[i * row + 8]);
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(s.vertices[0], s.vertices[j]);
  Mesh r = s;
  r.RecalculateNormals();
  std::vector<bool> used(r.vertices.size());
  for (int i : r.triangles) used[i] = true;
  // One copy of each pole is a welded mate only, in no triangle: it has no normal.
  EXPECT_FALSE(used[0]);
  for (int v = 0; v < r.VertexCount(); ++v)
    if (used[v]) {
      // The sphere is centred on the origin, so a vertex position is itself an outward direction.
      EXPECT_GT(Vec3::Dot(r.normals[v], r.vertices[v]), 0.0f) << v;
    }
  Mesh c = MeshShapes::Cube24();
  c.RecalculateNormals();
  for (int v = 0; v < c.VertexCount(); ++v) EXPECT_GT(Vec3::Dot(c.normals[v], c.vertices[v]), 0.0f) << v;
}
