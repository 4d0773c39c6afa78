// Level-model templates: the tuning reaches the component and a copy crumples before
// its first frame.
#include <gtest/gtest.h>

#include "DeformFixtures.h"
#include "deformation/ModelTemplate.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/mesh/Physics.h"

using namespace qb;
using namespace qb::test;

TEST(ModelTemplate, ACopyCarriesTheTuningAndCrumplesBeforeItsFirstFrame) {
  DeformTuning tuning;
  tuning.devianceMin = 0.3f;
  tuning.devianceMax = 1.6f;  // beyond the absolute limit: authored values are kept
  tuning.roughness = 0.05f;
  tuning.type = DeformType::Normals;
  tuning.useRandom = false;
  tuning.brushSize = 0.7f;
  tuning.brushPower = 0.9f;
  tuning.timeTickRate = 0.3f;
  // A single key at time 0 with value 0.5 makes a flat curve, so evaluating at 0.2, past the last
  // key, must still give 0.5.
  tuning.falloff = {{0.0f, 0.5f, 0.0f, 0.0f}};
  auto bake = BakeOf(MeshShapes::UvSphere(6, 8));
  Engine e;
  Node& pivot = e.CreateNode("pivot");
  // The checks up to RunFrame read the copy before any frame has run, so these values must come
  // from the template itself and not from the component's start.
  Node* obj = e.Instantiate(MakeModelTemplate("ball", bake, tuning), &pivot);
  ASSERT_NE(obj, nullptr);
  auto* d = obj->GetComponent<DeformationControl>();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(obj->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(d->_Deviance.Max(), 1.6f);
  EXPECT_EQ(d->BrushSize(), 0.7f);
  EXPECT_EQ(d->BrushPower(), 0.9f);
  EXPECT_EQ(d->TimeTickRate(), 0.3f);
  EXPECT_EQ(d->_Curve.Evaluate(0.2f), 0.5f);
  EXPECT_EQ(d->_Type, DeformType::Normals);
  e.RunFrame(1.0 / 60.0);
  ASSERT_NE(d->_Mesh, nullptr);
  // The filter and the collider must hold the very mesh object the component deforms; with
  // separate copies, the drawn shape and the hit shape could drift apart.
  EXPECT_EQ(obj->GetComponent<MeshFilter>()->mesh, d->_Mesh);
  EXPECT_EQ(obj->GetComponent<MeshCollider>()->SharedMesh(), d->_Mesh);
  EXPECT_EQ(d->_Offset[0], 1.0f);
  // With useRandom off the displacement is predictable: the offset is 1 and the first vertex's
  // furthest position lies devianceMin, 0.3, from its base.
  EXPECT_NEAR((d->_MaxVertexes[0] - d->_BaseVertexes[0]).Magnitude(), 0.3f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(e, {0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.node, obj);
  // A second copy has its own mesh.
  Node* other = e.Instantiate(MakeModelTemplate("ball", bake, tuning), &pivot);
  e.RunFrame(1.0 / 60.0);
  EXPECT_NE(other->GetComponent<DeformationControl>()->_Mesh, d->_Mesh);
  d->RevealOriginalMesh();
  // The revealed node is looked up under the pivot by the template's name plus " (intact)", and
  // its vertices must equal the bake's undeformed ones.
  Node* intact = pivot.Find("ball (intact)");
  ASSERT_NE(intact, nullptr);
  ASSERT_NE(intact->GetComponent<MeshFilter>()->mesh, nullptr);
  EXPECT_EQ(intact->GetComponent<MeshFilter>()->mesh->vertices, bake->_Mesh->vertices);
}
