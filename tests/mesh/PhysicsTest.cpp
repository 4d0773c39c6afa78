// Ray casts through the engine: world space through the node's transform, the nearest
// of several colliders, and which colliders count.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/mesh/MeshBvh.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/mesh/Physics.h"
#include "platform/mesh/PhysicsScene.h"

using namespace qb;

namespace {
// Places unit cubes in an Engine and casts world-space rays at them, then follows one collider
// through mesh changes and engine lifetime. CubeAt gives each node a transform and a collider with
// a mesh of its own, so changing one cube leaves the others alone. Physics::Raycast takes the
// engine and fills a RaycastHit with the collider, point, distance and normal. The MeshCollider
// tests read LastUpdate after each assignment to see whether the shape was built, refitted or left
// as it was.
MeshCollider& CubeAt(Engine& e, const std::string& name, Vec3 position, Vec3 scale = Vec3::One(), Quat rot = Quat::Identity()) {
  Node& n = e.CreateNode(name);
  n.SetLocalPosition(position);
  n.SetLocalScale(scale);
  n.SetLocalRotation(rot);
  auto& c = n.AddComponent<MeshCollider>();
  c.SetSharedMesh(std::make_shared<Mesh>(MeshShapes::Cube24()));
  return c;
}
}  // namespace

TEST(Physics, HitsInWorldSpaceThroughPositionRotationAndScale) {
  Engine e;
  MeshCollider& c = CubeAt(e, "box", {10, 0, 0}, {2, 4, 2}, Quat::Euler(0, 45, 0));
  RaycastHit hit;
  // The direction has length 3, yet the distance must come out in world units: from y = 10 down to
  // the top face at y = 2 is 8, not 8/3.
  ASSERT_TRUE(Physics::Raycast(e, {10, 10, 0}, {0, -3, 0}, hit));
  EXPECT_EQ(hit.node, &c.GetNode());
  EXPECT_EQ(hit.collider, &c);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);  // half height 0.5 scaled by 4
  EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  // The rotated face: along the diagonal the face of a 45-degree box lies at sqrt(2).
  ASSERT_TRUE(Physics::Raycast(e, {10 - 5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, 10.0f - std::sqrt(2.0f), 1e-4f);
  // The ray meets the upright edge between two faces, so either face's normal is acceptable. Only
  // its length and its turning towards the ray are checked.
  EXPECT_NEAR(hit.normal.Magnitude(), 1.0f, 1e-5f);
  EXPECT_LT(Vec3::Dot(hit.normal, {1, 0, 0}), 0.0f);
}

TEST(Physics, NearestColliderWinsAndTheNormalFacesTheRay) {
  Engine e;
  // The far cube is created first, so taking the first collider found would give the wrong answer.
  // Its front face is at z = 4.5, the near one's at 1.5.
  CubeAt(e, "far", {0, 0, 5});
  MeshCollider& nearC = CubeAt(e, "near", {0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(e, {0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &nearC);
  EXPECT_NEAR(hit.point.z, 1.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);
  // From inside the near box the back face counts, its normal turned to face the ray.
  ASSERT_TRUE(Physics::Raycast(e, {0, 0, 2}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &nearC);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);
}

TEST(Physics, OnlyLiveActiveEnabledCollidersWithAShapeCount) {
  struct Case {
    const char* name;
    // The change is applied to a cube that is already in place, in a fresh engine for each row.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    void (*change)(Engine&, MeshCollider&);
    bool hits;
  } cases[] = {
      {"as built", [](Engine&, MeshCollider&) {}, true},
      {"node inactive", [](Engine&, MeshCollider& c) { c.GetNode().SetActive(false); }, false},
      {"collider disabled", [](Engine&, MeshCollider& c) { c.SetEnabled(false); }, false},
      {"mesh cleared", [](Engine&, MeshCollider& c) { c.SetSharedMesh(nullptr); }, false},
      {"reactivated",
       [](Engine&, MeshCollider& c) {
         c.GetNode().SetActive(false);
         c.GetNode().SetActive(true);
       },
       true},
      {"destroyed",
       [](Engine& e, MeshCollider& c) {
         e.Destroy(&c.GetNode());
         // The cast is made only after a frame has run, which gives the engine its chance to carry
         // out the destruction.
         e.RunFrame(0.016);
       },
       false},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    Engine e;
    MeshCollider& c = CubeAt(e, "box", {});
    k.change(e, c);
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, hit), k.hits);
  }
}

TEST(Physics, DistanceLimitAndDegenerateRays) {
  Engine e;
  CubeAt(e, "box", {});
  RaycastHit hit;
  // The front face is at z = -0.5, which is 4.5 from the origin of the ray. A limit of 4 falls
  // short, and a limit of exactly 4.5 still hits, so the limit is inclusive.
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, hit, 4.0f));
  EXPECT_TRUE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, hit, 4.5f));
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, -5}, {0, 0, NAN}, hit));
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, -5}, {0, 0, -1}, hit));
  Engine empty;
  EXPECT_FALSE(Physics::Raycast(empty, {0, 0, -5}, {0, 0, 1}, hit));
}

TEST(MeshCollider, ReassigningTheSameTrianglesRefitsAndAnswersAsARebuild) {
  Engine e;
  auto mesh = std::make_shared<Mesh>(MeshShapes::UvSphere(16, 32));
  Node& n = e.CreateNode("ball");
  auto& c = n.AddComponent<MeshCollider>();
  c.SetSharedMesh(mesh);
  EXPECT_EQ(c.LastUpdate(), MeshCollider::ShapeUpdate::Built);
  c.SetSharedMesh(nullptr);
  // The same mesh comes back with nothing moved, so the shape must have survived the null
  // assignment for this to report Unchanged.
  c.SetSharedMesh(mesh);
  EXPECT_EQ(c.LastUpdate(), MeshCollider::ShapeUpdate::Unchanged);
  // One vertex out of 17 * 33 = 561 moves and the triangles stay the same, which is the case a
  // refit is meant for.
  mesh->vertices[40] = mesh->vertices[40] * 1.5f;
  RaycastHit before;
  c.SetSharedMesh(mesh);
  EXPECT_EQ(c.LastUpdate(), MeshCollider::ShapeUpdate::Refitted);
  Vec3 target = mesh->vertices[40] * 0.9f;
  ASSERT_TRUE(Physics::Raycast(e, {0, 0, 0}, target, before));
  EXPECT_NEAR(before.distance, 1.2f, 0.3f);
  // Now every vertex moves, and the collider must build afresh although the triangles are
  // unchanged. The radius falls from 1 to 0.5, which puts the front of the ball at z = -0.5.
  for (Vec3& p : mesh->vertices) p = p * 0.5f;
  c.SetSharedMesh(mesh);
  EXPECT_EQ(c.LastUpdate(), MeshCollider::ShapeUpdate::Built);
  RaycastHit after;
  ASSERT_TRUE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, after));
  EXPECT_NEAR(after.point.z, -0.5f, 0.01f);
}

TEST(MeshCollider, EngineTeardownWithLiveCollidersIsClean) {
  // Held by pointer so that the engine can be torn down inside the test body while its three
  // colliders are still live.
  auto e = std::make_unique<Engine>();
  for (int i = 0; i < 3; ++i) CubeAt(*e, "box" + std::to_string(i), {static_cast<float>(i), 0, 0});
  e->RunFrame(0.016);
  e.reset();  // must not touch a freed physics scene
  SUCCEED();
}

TEST(MeshCollider, AHintedRefitOfAnotherMeshAssignsInFull) {
  Engine e;
  auto a = std::make_shared<Mesh>(MeshShapes::UvSphere(8, 16));
  // The copy has the same triangles as a, so topology alone cannot tell the two meshes apart. If
  // the empty hint were believed, the old shape would stay and the ray would hit near z = -1 and
  // not -3.
  auto b = std::make_shared<Mesh>(*a);
  for (Vec3& p : b->vertices) p = p * 3.0f;
  Node& n = e.CreateNode("ball");
  auto& c = n.AddComponent<MeshCollider>();
  c.SetSharedMesh(a);
  std::vector<int> none;
  c.SetSharedMeshMoved(b, none);  // another mesh: the hint does not apply
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(e, {0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, -3.0f, 0.05f);
  // The same mesh with a moved vertex named in the hint: refitted.
  b->vertices[30] = b->vertices[30] * 2.0f;
  std::vector<int> moved{30};
  c.SetSharedMeshMoved(b, moved);
  EXPECT_EQ(c.LastUpdate(), MeshCollider::ShapeUpdate::Refitted);
  // A tree built from the final vertices is the reference. The refitted one must give the same
  // triangle and exactly the same t.
  MeshBvh fresh;
  fresh.Build(b->vertices, b->triangles);
  Vec3 target = b->vertices[30] * 0.95f;
  MeshBvh::Hit h1, h2;
  ASSERT_TRUE(c.Shape().Raycast({0, 0, 0}, target, 1e30f, h1));
  ASSERT_TRUE(fresh.Raycast({0, 0, 0}, target, 1e30f, h2));
  EXPECT_EQ(h1.triangle, h2.triangle);
  EXPECT_EQ(h1.t, h2.t);
}

// A UI callback may hide the last collider while the engine walks its modules; the
// collider list must outlive that walk.
struct HidesOnInput : EngineModule {
  // Not owned. It is cleared after one use, so later frames neither hide the node again nor touch
  // it once it is destroyed.
  Node* target = nullptr;
  void ProcessInput(Engine&) override {
    if (target) target->SetActive(false);
    target = nullptr;
  }
};

TEST(MeshCollider, DisablingTheLastColliderInsideTheModuleWalkIsSafe) {
  Engine e;
  HidesOnInput hider;
  // Added before the first collider exists, so that the hider runs ahead of the physics module in
  // the walk.
  e.AddModule(&hider);
  MeshCollider& c = CubeAt(e, "box", {});
  hider.target = &c.GetNode();
  e.RunFrame(0.016);  // the physics module came after the hider in the walk
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, hit));
  // Reactivating must make the cube hittable again even though the last active collider had gone.
  c.GetNode().SetActive(true);
  EXPECT_TRUE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, hit));
  e.Destroy(&c.GetNode());
  e.RunFrame(0.016);
  EXPECT_EQ(e.GetModule<PhysicsScene>(), nullptr) << "gone with the last collider";
  // The hider is declared after the engine and so is destroyed before it. It has to leave the
  // module list while it still exists.
  e.RemoveModule(&hider);
}
