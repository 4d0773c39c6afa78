// The welded-vertex bake: grouping by exact position, the mate lookup, the vertex mask
// and its pixel addressing.
#include <gtest/gtest.h>

#include <cmath>

#include "DeformFixtures.h"
#include "deformation/DeformBakeSO.h"
#include "deformation/WieldedLookup.h"
#include "platform/mesh/MeshShapes.h"

using namespace qb;
using namespace qb::test;

namespace {

// Collects what Bake logs, in order. A failed bake is recorded through EXPECT, so the test goes on
// and the caller still gets the lines logged so far.
std::vector<std::string> BakeLog(DeformBakeSO& so) {
  std::vector<std::string> lines;
  Result<DeformBakeSO::BakeReport> baked = so.Bake([&](const std::string& l) { lines.push_back(l); });
  EXPECT_TRUE(baked) << baked.Error();
  return lines;
}

// Copies the list into a vector so tests can search and compare it. The lookup is dereferenced
// unchecked, so the asset must have groups to unpack before this is called.
std::vector<int> Mates(const DeformBakeSO& so, int v) {
  auto s = so._Wielded()->At(v);
  return {s.begin(), s.end()};
}

// Each run of three points becomes one triangle, so three points give {0, 1, 2}. One or two points
// left over at the end stay as vertices without a triangle.
Mesh PointsMesh(std::vector<Vec3> points) {
  Mesh m;
  m.vertices = std::move(points);
  for (int i = 0; i + 2 < m.VertexCount(); i += 3) m.triangles.insert(m.triangles.end(), {i, i + 1, i + 2});
  return m;
}

}  // namespace

// Each of the cube's 8 corners is shared by three faces, so 24 vertices fall into 8 groups of
// three, and 24 - 8 = 16 are reported as wielded.
TEST(DeformBake, GroupsOfTheCubeAndTheLogLine) {
  DeformBakeSO so;
  so._Mesh = std::make_shared<Mesh>(MeshShapes::Cube24());
  auto log = BakeLog(so);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "[DeformBakeSO] Vertexes from 24 to 8 (16 wielded)");
  ASSERT_EQ(so._VertexWieldRaw.size(), 8u);
  // Starts below every valid index so that the first group, which may begin with vertex 0, passes
  // the strict comparison. The loop then demands groups sorted by their first index and ascending
  // indices inside each group.
  int previousFirst = -1;
  for (const IntArray& g : so._VertexWieldRaw) {
    ASSERT_EQ(g._Data.size(), 3u);
    EXPECT_LT(previousFirst, g._Data[0]);
    EXPECT_LT(g._Data[0], g._Data[1]);
    EXPECT_LT(g._Data[1], g._Data[2]);
    previousFirst = g._Data[0];
  }
  // A vertex is not listed among its own mates, which is why a group of three leaves two for each
  // member.
  for (int v = 0; v < 24; ++v) {
    std::vector<int> mates = Mates(so, v);
    ASSERT_EQ(mates.size(), 2u);
    for (int m : mates) {
      EXPECT_EQ(so._Mesh->vertices[m], so._Mesh->vertices[v]);
      std::vector<int> back = Mates(so, m);
      EXPECT_NE(std::find(back.begin(), back.end(), v), back.end()) << "mates are symmetric";
    }
  }
  // With no texture set, the mask is still sized to the mesh and filled with 0, so later code can
  // index it by vertex.
  EXPECT_EQ(so._VertexMask, std::vector<float>(24, 0.0f));
}

TEST(DeformBake, ExactFloatEqualityDecidesTheGroups) {
  const float one = 1.0f;
  // The next float above 1 differs only in its last bit. Any tolerance in the grouping would merge
  // it with 1 and give 2 groups instead of 3.
  const float nextUp = std::nextafter(one, 2.0f);
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    std::size_t groups;
  } cases[] = {
      {"all distinct", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3},
      {"last bit differs", {{one, 0, 0}, {nextUp, 0, 0}, {0, 1, 0}}, 3},
      {"plus and minus zero", {{0.0f, 1, 0}, {-0.0f, 1, 0}, {0, 0, -0.0f}}, 2},
      {"exact repeats", {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}}, 1},
  };
  // Minus zero equals plus zero as a float although the bits differ, so the first two points of
  // that case must share a group. Grouping by raw bits would find 3 groups there, not 2.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeformBakeSO so;
    so._Mesh = std::make_shared<Mesh>(PointsMesh(c.points));
    auto log = BakeLog(so);
    EXPECT_EQ(so._VertexWieldRaw.size(), c.groups);
    const std::size_t n = c.points.size();
    EXPECT_EQ(log[0], "[DeformBakeSO] Vertexes from " + std::to_string(n) + " to " + std::to_string(c.groups) + " (" +
                          std::to_string(n - c.groups) + " wielded)");
    // As many groups as points means that every vertex stands alone; it then has an empty mate
    // list.
    if (c.groups == n) {
      for (int v = 0; v < static_cast<int>(n); ++v) EXPECT_TRUE(Mates(so, v).empty());
    }
  }
}

TEST(DeformBake, WithoutAMeshNothingChanges) {
  DeformBakeSO so;
  // Recognisable old values: a bake that fails must leave both fields as they were, not clear them
  // or half fill them.
  so._VertexMask = {0.5f};
  so._VertexWieldRaw = {IntArray({7})};
  auto baked = so.Bake([](const std::string&) { ADD_FAILURE() << "no log without a mesh"; });
  ASSERT_FALSE(baked);
  EXPECT_NE(baked.Error().find("no mesh"), std::string::npos) << baked.Error();
  EXPECT_EQ(so._VertexMask, std::vector<float>{0.5f});
  ASSERT_EQ(so._VertexWieldRaw.size(), 1u);
  EXPECT_EQ(so._VertexWieldRaw[0]._Data, std::vector<int>{7});
}

// A 4 x 2 mask: red grows with x in the bottom row; the top row is all black except
// one pixel.
std::shared_ptr<Texture2D> MaskTexture() {
  auto t = std::make_shared<Texture2D>();
  t->width = 4;
  t->height = 2;
  // Pixels are stored row by row from the bottom, so pixel (x, y) sits at y * 4 + x. Pixel (1, 1)
  // is index 5; its green and blue are 1, so reading any channel but red would show up as 1
  // instead of 0.8.
  t->pixels = {Color(0.0f, 0, 0), Color(0.25f, 0, 0), Color(0.5f, 0, 0), Color(0.75f, 0, 0),
               Color(0.0f, 0, 0), Color(0.8f, 1, 1),  Color(0.0f, 0, 0), Color(0.0f, 0, 0)};
  return t;
}

// Vertices 0 and 1 share a position but read reds 0 and 0.8, and both end with 0.8. Vertex 2 has
// no mates and keeps its own 0.75. Different values inside a group would let the welded corner
// tear apart.
TEST(DeformBake, MaskTakesTheLargestRedOfTheWeldedGroup) {
  Mesh m = PointsMesh({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}});
  m.uv = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.75f, 0.0f}};  // black; red 0.8 (pixel 1,1); red 0.75
  DeformBakeSO so;
  so._Mesh = std::make_shared<Mesh>(m);
  so._Texture = MaskTexture();
  auto baked = so.Bake();
  ASSERT_TRUE(baked) << baked.Error();
  EXPECT_EQ(baked->clampedVertices, 0);
  EXPECT_EQ(so._VertexMask, (std::vector<float>{0.8f, 0.8f, 0.75f}));
}

TEST(DeformBake, PixelAddressingRoundsHalvesToEvenAndClampsAtTheEdges) {
  // The u is scaled by the width 4 and the v by the height 2 before rounding, so u = 0.6 gives 2.4
  // and pixel 2, while u = -0.2 gives -0.8, rounds to -1 and is clamped to 0.
  struct Case {
    Vec2 uv;
    int x, y;
    bool clamped;
  } cases[] = {
      {{0.125f, 0.0f}, 0, 0, false},    // 0.5 -> 0
      {{0.375f, 0.0f}, 2, 0, false},    // 1.5 -> 2
      {{0.625f, 0.25f}, 2, 0, false},   // 2.5 -> 2, 0.5 -> 0
      {{0.6f, 0.75f}, 2, 2 - 1, true},  // y 1.5 -> 2: past the top row
      {{1.0f, 0.0f}, 3, 0, true},       // u = 1 addresses x = width
      {{-0.2f, 0.2f}, 0, 0, true},     {{NAN, 0.0f}, 0, 0, true}, {{1e30f, -1e30f}, 3, 0, true},
  };
  for (auto& c : cases) {
    int x, y;
    bool clamped;
    // NaN and values like 1e30 have to be dealt with before the conversion to int, because
    // converting a float that does not fit is undefined in C++. NaN ends at pixel 0 and counts as
    // clamped.
    DeformBakeSO::Vertex2UV(c.uv, 4, 2, x, y, clamped);
    EXPECT_EQ(x, c.x) << c.uv.x << "," << c.uv.y;
    EXPECT_EQ(y, c.y) << c.uv.x << "," << c.uv.y;
    EXPECT_EQ(clamped, c.clamped) << c.uv.x << "," << c.uv.y;
  }
}

TEST(DeformBake, OutOfImageUvsAreCountedAndReadTheEdge) {
  Mesh m = PointsMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // In pixels these are (4, 0), (2, 0) and (8, 10). The first is clamped to (3, 0) with red 0.75,
  // the second needs no clamping and reads 0.5, and the third is clamped to (3, 1), which is
  // black. Hence two clamped vertices and a bake that still succeeds.
  m.uv = {{1.0f, 0.0f}, {0.5f, 0.0f}, {2.0f, 5.0f}};
  DeformBakeSO so;
  so._Mesh = std::make_shared<Mesh>(m);
  so._Texture = MaskTexture();
  auto baked = so.Bake();
  ASSERT_TRUE(baked) << baked.Error();
  EXPECT_EQ(baked->clampedVertices, 2);
  EXPECT_EQ(so._VertexMask, (std::vector<float>{0.75f, 0.5f, 0.0f}));
}

// The mesh has no uvs at all. The groups must still be empty after the error, so the uv check has
// to come before any result is stored.
TEST(DeformBake, AMaskNeedsAUvForEveryVertex) {
  DeformBakeSO so;
  so._Mesh = std::make_shared<Mesh>(PointsMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  so._Texture = MaskTexture();
  auto baked = so.Bake();
  ASSERT_FALSE(baked);
  EXPECT_NE(baked.Error().find("uv"), std::string::npos) << baked.Error();
  EXPECT_TRUE(so._VertexWieldRaw.empty());
}

TEST(DeformBake, MeshHandsOutIndependentEqualCopies) {
  DeformBakeSO so;
  so._Mesh = std::make_shared<Mesh>(MeshShapes::UvSphere(4, 6));
  // Two calls must give two separate objects; the write to one copy below must reach neither the
  // other copy nor the asset's mesh.
  auto a = so.Mesh(), b = so.Mesh();
  ASSERT_NE(a, b);
  EXPECT_EQ(a->vertices, b->vertices);
  EXPECT_EQ(a->normals, b->normals);
  EXPECT_EQ(a->uv, b->uv);
  EXPECT_EQ(a->triangles, b->triangles);
  EXPECT_EQ(a->GetBounds().center, so._Mesh->GetBounds().center);
  a->vertices[0] = {7, 7, 7};
  EXPECT_NE(so._Mesh->vertices[0], a->vertices[0]);
  EXPECT_EQ(b->vertices[0], so._Mesh->vertices[0]);
  DeformBakeSO empty;
  EXPECT_EQ(empty.Mesh(), nullptr);
}

TEST(WieldedLookup, LaterGroupsReplaceEarlierOnesAndSelfIsLeftOut) {
  // Vertex 2 is in the first and the third group, and the third one wins. Vertices 0 and 1 keep
  // their lists from the first group, so the relation need not be symmetric when groups overlap.
  auto w = WieldedLookup::FromGroups({IntArray({0, 1, 2}), IntArray({3}), IntArray({2, 5, 2})});
  auto at = [&](int k) {
    auto s = w.At(k);
    return std::vector<int>(s.begin(), s.end());
  };
  EXPECT_EQ(at(0), (std::vector<int>{1, 2}));
  EXPECT_EQ(at(2), (std::vector<int>{5}));  // the third group's, without either 2
  // A group of one still creates a key, with an empty list. That differs from vertex 4, which is
  // in no group and has no key.
  EXPECT_TRUE(at(3).empty());
  // Only the vertex itself is dropped; a mate listed twice in its group stays twice.
  EXPECT_EQ(at(5), (std::vector<int>{2, 2}));
  EXPECT_FALSE(w.Contains(4));
  EXPECT_FALSE(w.Contains(-1));
  // The keys are 0, 1, 2, 3 and 5.
  EXPECT_EQ(w.KeyCount(), 5);
  EXPECT_TRUE(WieldedLookup::FromGroups({}).Empty());
}

TEST(DeformBake, LoadingUnpacksAndReadingUnpacksWhenAbsent) {
  DeformBakeSO so;
  so._VertexWieldRaw = {IntArray({0, 1})};
  EXPECT_EQ(so._Wielded2, nullptr);
  so.OnLoaded();
  ASSERT_NE(so._Wielded2, nullptr);
  // OnLoaded is not called here, so the first read has to unpack the raw groups itself. Vertex 1
  // then has the single mate 0.
  DeformBakeSO lazy;
  lazy._VertexWieldRaw = {IntArray({0, 1})};
  EXPECT_EQ(lazy._Wielded()->At(1).size(), 1u);
}
