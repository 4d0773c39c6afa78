// The restore brush: the fast strike against the straightforward one (every vertex
// visited, every normal recomputed, the collider rebuilt), and the brush's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DeformFixtures.h"
#include "deformation/BrushGrid.h"
#include "platform/core/Random.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/mesh/Physics.h"

using namespace qb;
using namespace qb::test;

namespace {

// Most comparisons build twin scenes from one bake and one seed, send the same strikes to
// RestorePoint on one and RestorePointStraightforward on the other, and check after each strike
// that vertices, colours, uploaded mesh and counters still agree. Random points come from fixed
// seeds, so a failing strike number can be replayed. The remaining brush tests use small meshes
// whose offsets are worked out by hand, starting at 1 (crumpled) and ending at 0 (true). The
// Reveal tests cover swapping the object for its intact copy.
struct Strike {
  Vec3 point;
  float size, power;
};

// Moves, turns and scales the node so that world and local space differ; a strike point or radius
// used in the wrong space would then show. Both twins need the same placement.
void Place(DeformScene& s) {
  s.node->SetLocalPosition({0.5f, -1.0f, 3.0f});
  s.node->SetLocalRotation(Quat::Euler(10, 30, 5));
  s.node->SetLocalScale({1.5f, 1.5f, 1.5f});
}

// Compares raw bytes, so even 0 and -0 count as different. A failed ASSERT leaves only this
// helper, not the calling test, so later strikes still run and the first reported failure is the
// one to look at.
void ExpectSameState(DeformScene& a, DeformScene& b, const std::string& where) {
  DeformationControl& x = *a.deform;
  DeformationControl& y = *b.deform;
  ASSERT_TRUE(SameBits(x._Offset, y._Offset)) << where;
  ASSERT_TRUE(SameBits(x._CurrVertexes, y._CurrVertexes)) << where;
  ASSERT_TRUE(SameBits(x._Colors, y._Colors)) << where;
  ASSERT_TRUE(SameBits(x._Mesh->vertices, y._Mesh->vertices)) << where;
  ASSERT_TRUE(SameBits(x._Mesh->normals, y._Mesh->normals)) << where;
  ASSERT_TRUE(SameBits(x._Mesh->colors, y._Mesh->colors)) << where;
  // The uploaded copy is checked apart from the working arrays, to catch a strike that changes the
  // mesh but uploads stale data.
  ASSERT_TRUE(SameBits(x._Mesh->Uploaded()->vertices, y._Mesh->Uploaded()->vertices)) << where;
  ASSERT_TRUE(SameBits(x._Mesh->Uploaded()->normals, y._Mesh->Uploaded()->normals)) << where;
  ASSERT_TRUE(SameBits(x._Mesh->Uploaded()->colors, y._Mesh->Uploaded()->colors)) << where;
  ASSERT_EQ(x.RestoredCount(), y.RestoredCount()) << where;
  ASSERT_EQ(x.LastTouched(), y.LastTouched()) << where;
  // Summed in a different vertex order, so alike only to rounding.
  ASSERT_NEAR(x.LastRemoved(), y.LastRemoved(), 1e-4f * (1.0f + std::fabs(y.LastRemoved()))) << where;
}

void ExpectSameHits(DeformScene& a, DeformScene& b, Random& rnd, const std::string& where) {
  for (int i = 0; i < 60; ++i) {
    // Aims at a current vertex of the first scene and uses the same ray for both. The index bound
    // is the vector's size, which relies on the integer Range leaving out its upper end.
    Vec3 target = a.node->TransformPoint(
        a.deform->_CurrVertexes[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(a.deform->_CurrVertexes.size())))]);
    // Braced initialisers are evaluated left to right, so the three draws keep a fixed order on
    // every compiler.
    Vec3 origin = target + Vec3{rnd.Range(-4.0f, 4.0f), rnd.Range(-4.0f, 4.0f), rnd.Range(-4.0f, 4.0f)};
    RaycastHit ha, hb;
    bool ka = Physics::Raycast(a.engine, origin, target - origin, ha);
    bool kb = Physics::Raycast(b.engine, origin, target - origin, hb);
    ASSERT_EQ(ka, kb) << where << " ray " << i;
    // A miss in both scenes is agreement, and leaves no hit data to compare.
    if (!ka) continue;
    ASSERT_EQ(ha.triangleIndex, hb.triangleIndex) << where << " ray " << i;
    ASSERT_EQ(std::memcmp(&ha.point, &hb.point, sizeof(Vec3)), 0) << where << " ray " << i;
    ASSERT_EQ(std::memcmp(&ha.normal, &hb.normal, sizeof(Vec3)), 0) << where << " ray " << i;
  }
}

}  // namespace

TEST(Brush, FastStrikeIsBitIdenticalToTheStraightforwardOne) {
  struct Curve {
    const char* name;
    FalloffCurve curve;
  } curves[] = {
      {"zero", FalloffCurve()},
      {"linear", FalloffCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)},
      {"eased, past 1 below 0", FalloffCurve({{0.0f, 0.2f, 0, 0}, {0.5f, 0.1f, 0, 0}, {1.0f, 1.0f, 2, 2}, {2.0f, -0.5f, 0, 0}})},
  };
  // Copies the last mesh of the table, the lumpy sphere, out of the temporary vector before that
  // vector is destroyed.
  Mesh lumpy = CrumpleMeshes().back().mesh;
  for (const Mesh* mesh : {&lumpy}) {
    for (bool collideDeformed : {true, false}) {
      for (auto& c : curves) {
        SCOPED_TRACE(std::string(c.name) + (collideDeformed ? " deformed collider" : " authored collider"));
        auto bake = BakeOf(*mesh);
        // Bake and seed are the same, so any later difference comes from the strikes.
        DeformScene fast(bake, 21), slow(bake, 21);
        for (DeformScene* s : {&fast, &slow}) {
          Place(*s);
          // The constructor has already run a frame, so curve and collider mode change here only
          // for the strikes that follow.
          s->deform->_Curve = c.curve;
          s->deform->_CollideDeformed = collideDeformed;
        }
        std::vector<float> fastReports, slowReports;
        fast.deform->onRestore.Subscribe([&](float f) { fastReports.push_back(f); });
        slow.deform->onRestore.Subscribe([&](float f) { slowReports.push_back(f); });
        Random rnd(77);
        for (int k = 0; k < 40; ++k) {
          std::size_t v = static_cast<std::size_t>(rnd.Range(0, mesh->VertexCount()));
          // Odd strikes aim near a crumpled position, even ones near a true position, since a
          // vertex may be reached through either.
          Vec3 local = (k % 2 ? fast.deform->_MaxVertexes[v] : fast.deform->_BaseVertexes[v]) +
                       Vec3{rnd.Range(-0.05f, 0.05f), rnd.Range(-0.05f, 0.05f), rnd.Range(-0.05f, 0.05f)};
          Strike st{fast.node->TransformPoint(local), rnd.Range(0.05f, 0.6f), rnd.Range(0.1f, 1.0f)};
          // Overrides the point after all random draws are made, so the sequence for later strikes
          // does not shift.
          if (k == 7) st.point = {100, 100, 100};  // touches nothing
          if (k == 9) st.power = -0.2f;            // gives deformation back
          fast.deform->RestorePoint(st.point, st.size, st.power);
          slow.deform->RestorePointStraightforward(st.point, st.size, st.power);
          std::string where = "strike " + std::to_string(k);
          ExpectSameState(fast, slow, where);
          // Strikes 0, 8, 16, 24 and 32 also compare rays. These draw from the same generator, so
          // changing the ray count changes every later strike.
          if (k % 8 == 0) ExpectSameHits(fast, slow, rnd, where);
        }
        ASSERT_TRUE(SameBits(fastReports, slowReports));
        // Guards against an empty comparison: some vertices must have been restored completely.
        EXPECT_GT(fast.deform->RestoredCount(), 0);
      }
    }
  }
}

TEST(Brush, SmallMeshesToo) {
  for (auto& [name, mesh] : CrumpleMeshes()) {
    SCOPED_TRACE(name);
    auto bake = BakeOf(mesh);
    DeformScene fast(bake, 3), slow(bake, 3);
    Random rnd(5);
    for (int k = 0; k < 12; ++k) {
      // The node is never moved here, so a local vertex position serves directly as a world strike
      // point.
      Vec3 p = fast.deform->_MaxVertexes[static_cast<std::size_t>(rnd.Range(0, mesh.VertexCount()))];
      fast.deform->RestorePoint(p, 0.4f, 0.35f);
      slow.deform->RestorePointStraightforward(p, 0.4f, 0.35f);
      ExpectSameState(fast, slow, "strike " + std::to_string(k));
    }
  }
}

// Points whose ends, each finite, lie further apart than a float holds (a crumple with
// a huge authored deviance): the index must still be built, and still find every point.
TEST(Brush, TheIndexOfPointsWiderThanAFloatCanSpanStillFindsThem) {
  // The x extent is 6e38, beyond the float maximum of about 3.4e38, so subtracting the ends in
  // float gives infinity.
  const std::vector<Vec3> points{{-3e38f, 0, 0}, {0, 0, 0}, {3e38f, 1, -2e38f}, {1, 2, 3}};
  BrushGrid grid;
  grid.Build(points, nullptr, 0.15f);
  for (std::size_t v = 0; v < points.size(); ++v) {
    std::vector<int> found;
    grid.Query(points[v], 0.3f, found);
    // Only the point itself must be among the results; extra indices are allowed.
    EXPECT_NE(std::find(found.begin(), found.end(), static_cast<int>(v)), found.end()) << "point " << v;
  }
}

TEST(Brush, TouchedExactlyAtTheRimNotAHairBeyond) {
  Mesh m = MeshShapes::Triangle();
  // The strike lies exactly 1 from vertex 0. Size 1 reaches it and takes the offset from 1 to 0.5;
  // the next float below 1 leaves it at 1.
  for (float size : {1.0f, std::nextafter(1.0f, 0.0f)}) {
    DeformScene s(BakeOf(m), 1, [](DeformationControl& d) { d._Deviance._Min = d._Deviance._Max = 0.0f; });
    // Vertex 0 sits at the origin and its crumpled position equals its true one.
    s.deform->RestorePoint({1, 0, 0}, size, 0.5f);
    EXPECT_EQ(s.deform->_Offset[0], size == 1.0f ? 0.5f : 1.0f) << size;
  }
}

TEST(Brush, TwoStrikesWithAZeroCurveRestoreEverythingTouched) {
  DeformScene s(BakeOf(MeshShapes::Cube24()), 1);
  std::vector<float> reports;
  int completes = 0;
  s.deform->onRestore.Subscribe([&](float f) { reports.push_back(f); });
  s.deform->onComplete.Subscribe([&] { ++completes; });
  s.deform->RestorePoint({0, 0, 0}, 10.0f, 0.5f);
  for (float o : s.deform->_Offset) EXPECT_EQ(o, 0.5f);
  s.deform->RestorePoint({0, 0, 0}, 10.0f, 0.5f);
  // The report counts vertices that have reached 0, not average progress: after the first strike
  // every offset is 0.5, yet it says 0.
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(SameBits(s.deform->_CurrVertexes, s.deform->_BaseVertexes));
  for (const Color& c : s.deform->_Colors) EXPECT_EQ(c, Color(0, 0, 0, 0));
  // Once everything is at 0, every strike reports 1 and completes again.
  s.deform->RestorePoint({50, 0, 0}, 0.1f, 0.5f);
  EXPECT_EQ(reports.back(), 1.0f);
  EXPECT_EQ(completes, 2);
}

// What answers a strike reads what the brush took away: the full power from each of the
// 24 corners twice, then nothing once they are all true, and nothing out of reach.
TEST(Brush, EachStrikeReportsTheDeformationItTookAway) {
  DeformScene s(BakeOf(MeshShapes::Cube24()), 1);
  struct Case {
    Vec3 point;
    float size;
    float removed;
    int touched;
  } cases[] = {
      {{0, 0, 0}, 10.0f, 12.0f, 24},
      {{0, 0, 0}, 10.0f, 12.0f, 24},
      {{0, 0, 0}, 10.0f, 0.0f, 24},
      {{0, 0, 100}, 0.3f, 0.0f, 0},
  };
  // The rows share one scene, so their order matters. Offsets go 1, 0.5, 0, removing 24 * 0.5 = 12
  // twice; the third strike still touches 24 vertices but has nothing left to take.
  for (const Case& c : cases) {
    s.deform->RestorePoint(c.point, c.size, 0.5f);
    EXPECT_FLOAT_EQ(s.deform->LastRemoved(), c.removed);
    EXPECT_EQ(s.deform->LastTouched(), c.touched);
  }
}

TEST(Brush, APaintedModelKeepsItsPaintWhileTheVertexColoursTrackTheDeformation) {
  Mesh painted = MeshShapes::Cube24();
  const Color red(0.8f, 0.2f, 0.1f, 1.0f);
  painted.colors.assign(painted.vertices.size(), red);
  DeformScene s(BakeOf(painted), 1);
  // The authored red does not enter these colours: alpha carries the offset, 1 at first and 0.5
  // after the strike.
  for (const Color& c : s.deform->_Colors) EXPECT_EQ(c, Color(0, 0, 0, 1));
  s.deform->RestorePoint({0, 0, 0}, 10.0f, 0.5f);
  for (const Color& c : s.deform->_Colors) EXPECT_EQ(c, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(s.deform->_Mesh->colors, s.deform->_Colors);
  EXPECT_EQ(s.deform->_Mesh->paint, std::vector<Color>(painted.vertices.size(), red));
}

TEST(Brush, ACurveOfOneAtTheCentreLeavesTheVertexAlone) {
  DeformScene s(BakeOf(MeshShapes::Triangle()), 1, [](DeformationControl& d) {
    d._Curve = FalloffCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    // With this off, distance is measured to the true position alone, so a strike on the base
    // vertex is exactly at the centre, where the curve is 1.
    d._CollideDeformed = false;
  });
  s.deform->RestorePoint(s.deform->_BaseVertexes[1], 0.5f, 1.0f);
  EXPECT_EQ(s.deform->_Offset[1], 1.0f);
}

TEST(Brush, AFarPointStillUploadsAndReports) {
  DeformScene s(BakeOf(MeshShapes::Cube24()), 1);
  std::vector<float> reports;
  s.deform->onRestore.Subscribe([&](float f) { reports.push_back(f); });
  // Read after the fixture's first frame, so the initial setup cannot account for the increase.
  std::uint64_t version = s.deform->_Mesh->Version();
  s.deform->RestorePoint({0, 0, 100}, 0.3f, 0.5f);
  EXPECT_GT(s.deform->_Mesh->Version(), version);
  EXPECT_EQ(reports, std::vector<float>{0.0f});
}

TEST(Brush, WithoutTheDeformedColliderBothDistancesAreToTheTruePosition) {
  // A vertex whose crumpled position is within reach but whose true one is not is
  // touched only while the collider follows the deformed shape.
  for (bool collideDeformed : {true, false}) {
    DeformScene s(BakeOf(MeshShapes::Cube24()), 1, [](DeformationControl& d) { d._Deviance._Min = d._Deviance._Max = 1.0f; });
    s.deform->_CollideDeformed = collideDeformed;
    Vec3 crumpled = s.deform->_MaxVertexes[0];
    // The radius of 0.01 reaches the crumpled position but not the true one, which the deviance of
    // 1 keeps further away.
    s.deform->RestorePoint(crumpled, 0.01f, 0.5f);
    EXPECT_EQ(s.deform->_Offset[0] < 1.0f, collideDeformed);
  }
}

TEST(Brush, TheStrikePointIsInWorldSpace) {
  DeformScene s(BakeOf(MeshShapes::Cube24()), 1, [](DeformationControl& d) { d._Deviance._Min = d._Deviance._Max = 0.0f; });
  s.node->SetLocalPosition({10, 0, 0});
  s.node->SetLocalScale({2, 2, 2});
  // Local 0.5 maps to 10 + 2 * 0.5 = 11 in x and to 1 in y and z. Power 1 clears a touched vertex
  // in one strike, so counting zeros counts touched vertices.
  s.deform->RestorePoint({10 + 2 * 0.5f, 2 * 0.5f, 2 * 0.5f}, 0.01f, 1.0f);  // corner (0.5, 0.5, 0.5)
  int touched = 0;
  for (float o : s.deform->_Offset) touched += o == 0.0f;
  EXPECT_EQ(touched, 3);  // the three vertices of that corner
}

TEST(Reveal, WithoutATemplateNothingChanges) {
  DeformScene s(BakeOf(MeshShapes::Cube24()));
  std::size_t roots = s.engine.Roots().size();
  s.deform->RevealOriginalMesh();
  EXPECT_TRUE(s.node->ActiveSelf());
  EXPECT_EQ(s.engine.Roots().size(), roots);
}

TEST(Reveal, TheIntactCopyTakesThePlaceOfTheObject) {
  Engine e;
  Node& parent = e.CreateNode("pivot");
  // The offset parent separates local from world placement: the object is at (1, 2, 3) locally but
  // (1, 4, 3) in the world.
  parent.SetLocalPosition({0, 2, 0});
  Node& obj = parent.CreateChild("model");
  obj.SetLocalPosition({1, 2, 3});
  obj.SetLocalRotation(Quat::Euler(0, 90, 0));
  obj.SetLocalScale({2, 3, 4});
  auto& d = obj.AddComponent<DeformationControl>();
  // The template names its root so that the copy can be found under the same parent.
  d._originalMesh = ObjectTemplate{"intact", [](Node& root) { root.SetName("intact"); }};
  d.RevealOriginalMesh();
  Node* copy = parent.Find("intact");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->LocalPosition(), obj.LocalPosition());
  EXPECT_EQ(copy->LocalRotation(), obj.LocalRotation());
  EXPECT_EQ(copy->LocalScale(), obj.LocalScale());
  EXPECT_FALSE(obj.ActiveSelf());
}

TEST(Brush, SwitchingTheDeformedColliderOnLaterStillGivesExactHits) {
  // Strikes made while the collider keeps its authored shape move vertices it never
  // sees; once it follows the deformed shape again it must catch up on all of them.
  auto bake = BakeOf(CrumpleMeshes().back().mesh);
  DeformScene fast(bake, 4), slow(bake, 4);
  Random rnd(8);
  for (int k = 0; k < 12; ++k) {
    // Strikes 0 to 5 leave the collider authored, 6 to 11 let it follow.
    bool follow = k >= 6;
    fast.deform->_CollideDeformed = slow.deform->_CollideDeformed = follow;
    Vec3 p =
        fast.deform->_BaseVertexes[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(fast.deform->_BaseVertexes.size())))];
    fast.deform->RestorePoint(p, 0.35f, 0.6f);
    slow.deform->RestorePointStraightforward(p, 0.35f, 0.6f);
    ExpectSameState(fast, slow, "strike " + std::to_string(k));
  }
  // ExpectSameState does not look at the collider, so only these rays can show a triangle left
  // behind by the early strikes.
  ExpectSameHits(fast, slow, rnd, "after switching");
}
