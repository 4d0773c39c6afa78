// The ray-cast tree against the brute-force cast: the same triangle and the same
// distance bit for bit, after builds and after refits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/Random.h"
#include "platform/mesh/MeshBvh.h"
#include "platform/mesh/MeshShapes.h"

using namespace qb;

namespace {

struct RaySample {
  Vec3 o, d;
};

// Rays of every kind that trips ray casters: at vertices and edge midpoints (ties
// between neighbouring triangles), along the axes, from inside, and at random.
std::vector<RaySample> Rays(const Mesh& m, Random& rnd, int count) {
  std::vector<RaySample> rays;
  auto rv = [&](float s) { return Vec3{rnd.Range(-s, s), rnd.Range(-s, s), rnd.Range(-s, s)}; };
  for (int i = 0; i < count; ++i) {
    Vec3 o = rv(3.0f);
    Vec3 target;
    switch (i % 5) {
      case 0: target = m.vertices[static_cast<std::size_t>(rnd.Range(0, m.VertexCount()))]; break;
      case 1: {
        int t = rnd.Range(0, static_cast<int>(m.triangles.size() / 3));
        target = (m.vertices[m.triangles[3 * t]] + m.vertices[m.triangles[3 * t + 1]]) * 0.5f;
        break;
      }
      case 2:
        o = rv(0.2f);
        target = o + rv(1.0f);
        break;  // from inside
      case 3: {
        Vec3 axis{};
        axis[i % 3] = (i & 8) ? 1.0f : -1.0f;
        target = o + axis;
        break;
      }
      default: target = rv(1.0f); break;
    }
    rays.push_back({o, target - o});
  }
  return rays;
}

void ExpectSameAsBruteForce(const MeshBvh& bvh, const std::vector<RaySample>& rays, float tMax) {
  int hits = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    MeshBvh::Hit a, b;
    bool ha = bvh.Raycast(rays[i].o, rays[i].d, tMax, a);
    bool hb = bvh.RaycastBruteForce(rays[i].o, rays[i].d, tMax, b);
    ASSERT_EQ(ha, hb) << "ray " << i;
    if (!ha) continue;
    ++hits;
    ASSERT_EQ(a.triangle, b.triangle) << "ray " << i << " t " << a.t << " vs " << b.t << " o " << rays[i].o.x << ","
                                      << rays[i].o.y << "," << rays[i].o.z << " d " << rays[i].d.x << "," << rays[i].d.y << ","
                                      << rays[i].d.z;
    ASSERT_EQ(std::memcmp(&a.t, &b.t, sizeof a.t), 0) << "ray " << i;
  }
  EXPECT_GT(hits, static_cast<int>(rays.size()) / 4);
}

Mesh Lumpy(int vertices, std::uint32_t seed) {
  Mesh m = MeshShapes::SphereWithVertices(vertices);
  Random rnd(seed);
  for (Vec3& p : m.vertices) p = p * rnd.Range(0.7f, 1.3f);
  return m;
}

}  // namespace

TEST(MeshBvh, NearestHitIsTheBruteForceHit) {
  struct Case {
    const char* name;
    Mesh mesh;
  } cases[] = {
      {"cube", MeshShapes::Cube24()},
      {"sphere", MeshShapes::UvSphere(12, 24)},
      {"lumpy sphere", Lumpy(3000, 7)},
      {"two pieces", MeshShapes::Merge(MeshShapes::Cube24({-1, 0, 0}), MeshShapes::UvSphere(6, 10, 0.5f, {1, 0, 0}))},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBvh bvh;
    bvh.Build(c.mesh.vertices, c.mesh.triangles);
    Random rnd(11);
    ExpectSameAsBruteForce(bvh, Rays(c.mesh, rnd, 2000), std::numeric_limits<float>::infinity());
    ExpectSameAsBruteForce(bvh, Rays(c.mesh, rnd, 500), 2.5f);
  }
}

TEST(MeshBvh, RefitAfterMovingVerticesAnswersAsAFreshBuild) {
  Mesh m = Lumpy(4000, 5);
  MeshBvh refit;
  refit.Build(m.vertices, m.triangles);
  Random rnd(2);
  for (int round = 0; round < 5; ++round) {
    // Pull a patch of vertices outwards, as a strike moves them.
    Vec3 centre = m.vertices[static_cast<std::size_t>(rnd.Range(0, m.VertexCount()))];
    for (Vec3& p : m.vertices)
      if ((p - centre).SqrMagnitude() < 0.09f) p = p * 1.2f;
    ASSERT_TRUE(refit.SameTopology(m.vertices, m.triangles));
    ASSERT_GT(refit.Refit(m.vertices, m.VertexCount()), 0);
    MeshBvh fresh;
    fresh.Build(m.vertices, m.triangles);
    auto rays = Rays(m, rnd, 1500);
    for (std::size_t i = 0; i < rays.size(); ++i) {
      MeshBvh::Hit a, b;
      bool ha = refit.Raycast(rays[i].o, rays[i].d, 1e30f, a);
      bool hb = fresh.Raycast(rays[i].o, rays[i].d, 1e30f, b);
      ASSERT_EQ(ha, hb) << "round " << round << " ray " << i;
      if (ha) {
        ASSERT_EQ(a.triangle, b.triangle);
        ASSERT_EQ(std::memcmp(&a.t, &b.t, sizeof a.t), 0);
      }
    }
  }
}

TEST(MeshBvh, RefitRefusesWhenMostOfTheShapeMovedAndChangesNothing) {
  Mesh m = MeshShapes::UvSphere(10, 20);
  MeshBvh bvh;
  bvh.Build(m.vertices, m.triangles);
  Mesh moved = m;
  for (Vec3& p : moved.vertices) p = p * 2.0f;
  EXPECT_EQ(bvh.Refit(moved.vertices, m.VertexCount() / 4), -1);
  MeshBvh::Hit h;
  ASSERT_TRUE(bvh.Raycast({0, 0, -5}, {0, 0, 1}, 1e30f, h));
  EXPECT_NEAR(h.t, 4.0f, 0.05f);  // still the old shape
  EXPECT_EQ(bvh.Refit(m.vertices, 0), 0);
}

TEST(MeshBvh, TopologyChangesAreNoticed) {
  Mesh m = MeshShapes::Cube24();
  MeshBvh bvh;
  bvh.Build(m.vertices, m.triangles);
  Mesh other = m;
  std::swap(other.triangles[0], other.triangles[1]);
  EXPECT_FALSE(bvh.SameTopology(other.vertices, other.triangles));
  other = m;
  other.vertices.push_back({});
  EXPECT_FALSE(bvh.SameTopology(other.vertices, other.triangles));
  EXPECT_TRUE(bvh.SameTopology(m.vertices, m.triangles));
}

TEST(MeshBvh, DegenerateAndNonFiniteTrianglesAreNeverHit) {
  std::vector<Vec3> p{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {NAN, 0, 0}, {0, 0, 1}};
  std::vector<int> t{0, 1, 2, 3, 4, 5};
  MeshBvh bvh;
  bvh.Build(p, t);
  MeshBvh::Hit h;
  EXPECT_FALSE(bvh.Raycast({0.5f, 0.0f, -1.0f}, {0, 0, 1}, 1e30f, h));
  EXPECT_FALSE(bvh.Raycast({0.0f, 0.3f, -1.0f}, {0, 0, 1}, 1e30f, h));
}

TEST(MeshBvh, ARayLyingInABoxFacePlaneStillHits) {
  // An upright triangle whose bottom edge lies in the plane y = 0; rays that run along
  // that plane, with +0 or -0 as their y, cross the edge at z = 5.
  std::vector<Vec3> p{{-1, 0, 5}, {1, 0, 5}, {0, 2, 5}};
  std::vector<int> t{0, 1, 2};
  MeshBvh bvh;
  bvh.Build(p, t);
  for (float dy : {0.0f, -0.0f}) {
    MeshBvh::Hit tree, brute;
    ASSERT_TRUE(bvh.Raycast({0, 0, 0}, {0, dy, 1}, 1e30f, tree)) << "dy " << dy;
    ASSERT_TRUE(bvh.RaycastBruteForce({0, 0, 0}, {0, dy, 1}, 1e30f, brute)) << "dy " << dy;
    EXPECT_FLOAT_EQ(tree.t, 5.0f);
    EXPECT_EQ(tree.t, brute.t);
  }
  // Beside the plane it still misses.
  MeshBvh::Hit h;
  EXPECT_FALSE(bvh.Raycast({0, -0.001f, 0}, {0, -0.0f, 1}, 1e30f, h));
}

// A ray with an exactly zero direction component is inside a box's slab on that axis
// for every t or for none; the tree must answer as the brute-force cast does.
TEST(MeshBvh, AFlatRayIsInsideASlabForEveryTOrForNone) {
  MeshBvh bvh;
  Mesh cube = MeshShapes::Cube24({}, 0.5f);
  bvh.Build(cube.vertices, cube.triangles);
  const float above = std::nextafter(0.5f, 1.0f);
  struct Case {
    const char* name;
    Vec3 o, d;
    bool hits;
    float t;  // when it hits
  } cases[] = {
      {"inside the slabs of both flat axes", {0.1f, 0.2f, -3}, {0, 0, 1}, true, 2.5f},
      {"inside one flat slab, slanting on the others", {-3, 0.1f, -2.9f}, {1, 0, 1}, true, 2.5f},
      {"starting inside the box", {0, 0, 0}, {1, 0, 0}, true, 0.5f},
      {"above the box", {0, 0.7f, -3}, {0, 0, 1}, false, 0},
      {"beside the box on the other flat axis", {0.6f, 0, -3}, {0, 0, 1}, false, 0},
      {"one float step beyond the top face", {0, above, -3}, {0, 0, 1}, false, 0},
      {"on the top face", {0, 0.5f, -3}, {0, 0, 1}, true, 2.5f},
      {"on the bottom face, with a -0 component", {0, -0.5f, -3}, {0, -0.0f, 1}, true, 2.5f},
      {"along an edge of the box", {0.5f, 0.5f, -3}, {0, 0, 1}, true, 2.5f},
  };
  for (const Case& c : cases) {
    MeshBvh::Hit tree, brute;
    bool ht = bvh.Raycast(c.o, c.d, 1e30f, tree);
    bool hb = bvh.RaycastBruteForce(c.o, c.d, 1e30f, brute);
    EXPECT_EQ(ht, c.hits) << c.name;
    EXPECT_EQ(hb, c.hits) << c.name;
    if (!ht || !hb) continue;
    EXPECT_FLOAT_EQ(tree.t, c.t) << c.name;
    EXPECT_EQ(tree.t, brute.t) << c.name;
    EXPECT_EQ(tree.triangle, brute.triangle) << c.name;
  }
}

// The aim ray is exactly horizontal: its flat axis must prune the tree as well as any
// other axis does, so it opens no more nodes than the same ray tilted by a hair.
TEST(MeshBvh, AFlatRayOpensNoMoreNodesThanTheSameRayTilted) {
  MeshBvh bvh;
  Mesh m = Lumpy(3000, 7);
  bvh.Build(m.vertices, m.triangles);
  int hits = 0;
  for (float y : {-0.9f, -0.4f, 0.0f, 0.35f, 0.8f, 1.5f})
    for (Vec3 d : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0.6f, 0, -0.8f}}) {
      const Vec3 o = Vec3{0, y, 0} - d * 3.0f;
      MeshBvh::Hit flat, tilted, brute;
      int flatNodes = 0, tiltedNodes = 0;
      bool hf = bvh.Raycast(o, d, 1e30f, flat, &flatNodes);
      bvh.Raycast(o, {d.x, 1e-6f, d.z}, 1e30f, tilted, &tiltedNodes);
      ASSERT_EQ(hf, bvh.RaycastBruteForce(o, d, 1e30f, brute)) << "y " << y;
      if (hf) {
        ++hits;
        EXPECT_EQ(flat.triangle, brute.triangle) << "y " << y;
      }
      EXPECT_LE(flatNodes, tiltedNodes) << "y " << y << " d " << d.x << "," << d.z;
    }
  EXPECT_GE(hits, 12);
}
