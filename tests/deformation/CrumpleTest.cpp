// The crumple: the fast walk against the straightforward one, float for float, and the
// behaviour of both displacement rules.
#include <gtest/gtest.h>

#include <cmath>

#include "DeformFixtures.h"
#include "deformation/DeformWalk.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshShapes.h"

using namespace qb;
using namespace qb::test;

namespace {

// A range with real width and a roughness above 0, so the random draws affect the result. If
// either were missing, a walk that consumed its draws in another order could still pass.
void Tuned(DeformationControl& d) {
  d._Deviance._Min = 0.1f;
  d._Deviance._Max = 0.9f;
  d._Roughness = 0.6f;
}

// Keeps the same range and roughness and changes only the displacement rule, so both rules are
// tested on equal terms.
void NormalsRule(DeformationControl& d) {
  Tuned(d);
  d._Type = DeformType::Normals;
}

}  // namespace

TEST(Crumple, LinkedListsMatchTheFullScan) {
  for (auto& [name, mesh] : CrumpleMeshes()) {
    SCOPED_TRACE(name);
    DeformScene s(BakeOf(mesh));
    DeformWalk walk(s.deform->_Tris, mesh.VertexCount(), *s.deform->_Wielded2);
    // Each reference list costs a full scan, so meshes above 500 vertices are sampled at 0, 37, 74
    // and so on, while smaller ones are checked completely.
    for (int v = 0; v < mesh.VertexCount(); v += (mesh.VertexCount() > 500 ? 37 : 1)) {
      std::vector<int> fast;
      walk.Linked(v, fast);
      // Vectors compare element by element, so the order of the neighbours has to match as well as
      // the set.
      ASSERT_EQ(fast, s.deform->GetLinkedVertexes(v)) << "vertex " << v;
    }
  }
}

TEST(Crumple, FastWalkIsBitIdenticalToTheStraightforwardOne) {
  for (auto& [name, mesh] : CrumpleMeshes()) {
    for (auto tune : {&Tuned, &NormalsRule}) {
      for (std::uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(name + " seed " + std::to_string(seed));
        DeformScene s(BakeOf(mesh), seed, tune);
        // Building the scene has already crumpled it once and used up draws, so the generator is
        // put back to the seed before each of the two runs.
        s.engine.GetRandom().InitState(seed);
        ASSERT_TRUE(s.deform->GenerateDeformationStraightforward());
        // Copies, because the second run overwrites the arrays of the same control.
        std::vector<float> refDeviance = s.deform->Deviance();
        std::vector<Vec3> refMax = s.deform->_MaxVertexes;
        // The next number drawn marks where the generator stands. If the fast walk made one draw
        // more or fewer, its own next number would differ, and later users of the shared generator
        // would see another sequence.
        std::uint32_t after = s.engine.GetRandom().NextU32();
        s.engine.GetRandom().InitState(seed);
        ASSERT_TRUE(s.deform->GenerateDeformation());
        EXPECT_TRUE(SameBits(s.deform->Deviance(), refDeviance));
        EXPECT_TRUE(SameBits(s.deform->_MaxVertexes, refMax));
        EXPECT_EQ(s.engine.GetRandom().NextU32(), after) << "the same number of draws";
      }
    }
  }
}

TEST(Crumple, WithoutRoughnessOrWidthNoValueDependsOnTheDraws) {
  // With roughness 0 every vertex gets the middle of the range, (0.2 + 0.6) / 2 = 0.4. With equal
  // ends the range has no width for a draw to act on, so 0.35 comes out at any roughness.
  struct Case {
    const char* name;
    float min, max, roughness, want;
  } cases[] = {
      {"roughness 0", 0.2f, 0.6f, 0.0f, 0.4f},
      {"min equals max", 0.35f, 0.35f, 0.8f, 0.35f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint32_t seed : {3u, 4u}) {
      DeformScene s(BakeOf(MeshShapes::UvSphere(6, 10)), seed);
      s.deform->_Deviance._Min = c.min;
      s.deform->_Deviance._Max = c.max;
      s.deform->_Roughness = c.roughness;
      ASSERT_TRUE(s.deform->GenerateDeformation());
      // Exact equality is intended: averaging neighbours over the whole walk must not let the
      // value drift.
      for (float d : s.deform->Deviance()) ASSERT_EQ(d, c.want);
    }
  }
}

TEST(Crumple, LinearSphereLandsOnTheEllipsoidOrStays) {
  // All vertices on one side of the origin: the box still reaches the origin.
  Mesh m = MeshShapes::UvSphere(6, 10, 0.5f, {2, 1, 0});
  for (float dev : {1.0f, 0.0f}) {
    DeformScene s(BakeOf(m));
    s.deform->_Deviance._Min = s.deform->_Deviance._Max = dev;
    ASSERT_TRUE(s.deform->GenerateDeformation());
    // The box starts as the single point at the origin, not as the first vertex. The sphere
    // reaches x = 2.5, so the box runs from 0 to 2.5 and its centre is 1.25, where a tight box
    // would give 2.
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    for (const Vec3& p : m.vertices) lo = Vec3::Min(lo, p), hi = Vec3::Max(hi, p);
    Vec3 c = (lo + hi) * 0.5f;
    EXPECT_EQ(c.x, 1.25f);
    EXPECT_EQ(c.y, 0.75f);
    float r = 0;
    for (const Vec3& p : m.vertices) r = std::max(r, (p - c).SqrMagnitude());
    // Here r is still the largest squared distance from the centre, hence the root. The semi-axes
    // are half the box size times that distance plus 0.3.
    Vec3 e = (hi - lo) * (std::sqrt(r) + 0.3f) * 0.5f;
    for (int v = 0; v < m.VertexCount(); ++v) {
      const Vec3& q = s.deform->_MaxVertexes[v];
      if (dev == 0.0f) {
        ASSERT_EQ(q, m.vertices[v]);
        continue;
      }
      Vec3 u = q - c;
      // A point on the ellipsoid gives a sum of 1. The z term is dropped for a flat box, where it
      // would divide by zero.
      float onEllipsoid = (u.x * u.x) / (e.x * e.x) + (u.y * u.y) / (e.y * e.y) + (e.z > 0 ? (u.z * u.z) / (e.z * e.z) : 0);
      ASSERT_NEAR(onEllipsoid, 1.0f, 1e-4f) << v;
    }
  }
}

TEST(Crumple, NormalsRuleUsesTheMaskAndTheSharedNormal) {
  Mesh cube = MeshShapes::Cube24();
  // UseRandom false, mask 0: exactly Min along the normal shared by the welded corner.
  DeformScene s(BakeOf(cube), 1, [](DeformationControl& d) {
    d._Type = DeformType::Normals;
    d._UseRandom = false;
    d._Deviance._Min = 0.25f;
    d._Deviance._Max = 0.75f;
  });
  for (int v = 0; v < 24; ++v) {
    Vec3 n = s.deform->GetNormal(v);
    EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-6f);
    // The three face normals of a corner add up to its diagonal, which is also the direction of
    // the corner from the centre. An unshared face normal would give a dot product of about 0.58
    // instead of 1.
    EXPECT_NEAR(Vec3::Dot(n, cube.vertices[v].Normalized()), 1.0f, 1e-5f) << "a cube corner's shared normal points out";
    Vec3 moved = s.deform->_MaxVertexes[v] - cube.vertices[v];
    EXPECT_NEAR(moved.Magnitude(), 0.25f, 1e-6f);
  }
  // UseRandom true, mask 1: at least Max.
  auto bake = BakeOf(cube);
  // The mask is written into the bake before the scene exists, because creating the scene already
  // runs the crumple that reads it.
  bake->_VertexMask.assign(24, 1.0f);
  DeformScene t(bake, 2, [](DeformationControl& d) {
    d._Type = DeformType::Normals;
    d._Deviance._Min = 0.0f;
    d._Deviance._Max = 0.5f;
  });
  for (int v = 0; v < 24; ++v) EXPECT_GE((t.deform->_MaxVertexes[v] - cube.vertices[v]).Magnitude(), 0.5f - 1e-6f);
}

TEST(Crumple, WeldedMatesEndTogether) {
  for (auto tune : {&Tuned, &NormalsRule}) {
    DeformScene s(BakeOf(MeshShapes::UvSphere(8, 12)), 5, tune);
    for (const IntArray& g : s.deform->_DeformBake->_VertexWieldRaw) {
      for (int m : g._Data) {
        // Mates must have exactly the same deviance, while their positions may differ by rounding
        // up to 1e-6. A larger gap would open a crack along the seam.
        ASSERT_EQ(s.deform->Deviance()[m], s.deform->Deviance()[g._Data[0]]);
        ASSERT_NEAR((s.deform->_MaxVertexes[m] - s.deform->_MaxVertexes[g._Data[0]]).Magnitude(), 0.0f, 1e-6f);
      }
    }
  }
}

TEST(Crumple, EachPieceStartsFromTheMiddleOfTheRange) {
  Mesh two = MeshShapes::Merge(MeshShapes::Triangle(), MeshShapes::Cube24({3, 0, 0}));
  // The triangle uses the first three indices, so index 3 is the first corner of the cube. The
  // cube is shifted by 3 on x, so no vertex of the two pieces is welded.
  DeformScene s(BakeOf(two), 9, Tuned);
  // The first corner of each piece is visited with no processed neighbour.
  for (int first : {two.triangles[0], two.triangles[3]}) {
    float d = s.deform->Deviance()[first];
    // The range 0.1 to 0.9 has its middle at 0.5 and a width of 0.8. Roughness 0.6 allows 0.6 *
    // 0.8 * 0.5 = 0.24 either way, so the value lies between 0.26 and 0.74.
    EXPECT_GE(d, 0.5f - 0.6f * 0.8f * 0.5f);
    EXPECT_LE(d, 0.5f + 0.6f * 0.8f * 0.5f);
  }
}

TEST(Crumple, AfterTheCrumpleEverythingIsFullyDeformedAndShown) {
  DeformScene s(BakeOf(MeshShapes::UvSphere(6, 8)), 3, Tuned);
  DeformationControl& d = *s.deform;
  for (std::size_t v = 0; v < d._Offset.size(); ++v) {
    ASSERT_EQ(d._Offset[v], 1.0f);
    ASSERT_EQ(d._Colors[v], Color(0, 0, 0, 1));
  }
  // The current positions, the mesh and the uploaded copy must all hold the crumpled shape, and
  // the filter must show this same mesh object. Otherwise the first strike would start from
  // something other than what is on screen.
  EXPECT_TRUE(SameBits(d._CurrVertexes, d._MaxVertexes));
  EXPECT_TRUE(SameBits(d._Mesh->vertices, d._MaxVertexes));
  ASSERT_NE(d._Mesh->Uploaded(), nullptr);
  EXPECT_TRUE(SameBits(d._Mesh->Uploaded()->vertices, d._MaxVertexes));
  EXPECT_EQ(d.GetNode().GetComponent<MeshFilter>()->mesh, d._Mesh);
  EXPECT_TRUE(d._WieldedVertex.empty());
}

TEST(Crumple, AnUnknownTypeStopsBeforeAnythingIsUploaded) {
  // The value 7 is set before start-up, so it is the automatic crumple that meets it and gives up.
  DeformScene s(BakeOf(MeshShapes::Cube24()), 1, [](DeformationControl& d) { d._Type = static_cast<DeformType>(7); });
  DeformationControl& d = *s.deform;
  EXPECT_EQ(d._Mesh->Uploaded(), nullptr);
  // The mesh still holds the true shape and every offset is 0, so the control is left consistently
  // undeformed and not half crumpled.
  EXPECT_TRUE(SameBits(d._Mesh->vertices, d._BaseVertexes));
  EXPECT_TRUE(SameBits(d._MaxVertexes, d._BaseVertexes));
  for (float o : d._Offset) EXPECT_EQ(o, 0.0f);
  EXPECT_TRUE(s.engine.Log().Contains("_Type 7"));
  EXPECT_FALSE(d.GenerateDeformation());
}

TEST(Crumple, AnAssetForAnotherMeshIsRefusedAtStartUp) {
  auto bake = BakeOf(MeshShapes::Triangle());
  bake->_Mesh = std::make_shared<Mesh>(MeshShapes::Cube24());  // groups cover 3 of 24
  DeformScene s(bake);
  // The triangle's groups cover vertices 0 to 2, so vertex 3 is the first one the lookup cannot
  // answer for, and the message names it.
  EXPECT_TRUE(s.engine.Log().Contains("vertex 3 has no entry"));
  EXPECT_EQ(s.deform->_Mesh->Uploaded(), nullptr);
  s.deform->RestorePoint({0, 0, 0}, 1.0f, 1.0f);  // harmless
}

TEST(Crumple, GetCenterIsTheMidrange) {
  std::vector<float> data{0.1f, 0.9f, 0.2f, 0.3f};
  // The result is halfway between the lowest and highest listed values: the indices pick 0.1, 0.2,
  // 0.3 and 0.2, giving (0.1 + 0.3) / 2 = 0.2. The 0.9 at index 1 is not listed and has no
  // influence.
  EXPECT_FLOAT_EQ(DeformationControl::GetCenter({0, 2, 3, 2}, data), 0.2f);
  EXPECT_FLOAT_EQ(DeformationControl::GetCenter({1, 0}, data), 0.5f);
  // The product is taken per component: 1 * 4, 2 * 5 and 3 * -6.
  EXPECT_EQ(DeformationControl::Mult({1, 2, 3}, {4, 5, -6}), (Vec3{4, 10, -18}));
}
