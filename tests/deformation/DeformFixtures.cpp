// The deformation tests' meshes and scene.
#include "DeformFixtures.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshShapes.h"

namespace qb::test {

Mesh RepeatedNeighbours() {
  // A fan around vertex 0, a triangle that names vertex 3 twice, the same triangle
  // twice, and a split vertex (6 sits where 1 is) reached only through its mate.
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}, {-1, 0, 0}, {0, -1, 0.5f}, {1, 0, 0}, {0.3f, 0.2f, 1}};
  m.normals.assign(m.vertices.size(), Vec3{0, 0, -1});
  m.uv.assign(m.vertices.size(), Vec2{0.5f, 0.5f});
  m.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 3, 3, 4, 0, 1, 2, 6, 7, 2, 5, 1, 0};
  m.RecalculateBounds();
  return m;
}

std::vector<NamedMesh> CrumpleMeshes() {
  Mesh lumpy = MeshShapes::SphereWithVertices(5000);
  Random rnd(99);
  for (Vec3& p : lumpy.vertices) {
    // Equal positions must stay equal: scale by a function of the position itself.
    float f = 1.0f + 0.2f * std::sin(p.x * 7.0f) * std::cos(p.z * 5.0f);
    p = p * f;
  }
  (void)rnd;
  return {
      {"one triangle", MeshShapes::Triangle()},
      {"cube of 24", MeshShapes::Cube24()},
      {"uv sphere with seams", MeshShapes::UvSphere(10, 16)},
      {"two pieces", MeshShapes::Merge(MeshShapes::Cube24({-2, 0, 0}), MeshShapes::UvSphere(5, 8, 0.7f, {2, 0.5f, 0}))},
      {"repeated neighbours", RepeatedNeighbours()},
      {"lumpy 5000", lumpy},
  };
}

std::shared_ptr<DeformBakeSO> BakeOf(const Mesh& mesh) {
  auto bake = std::make_shared<DeformBakeSO>();
  bake->_Mesh = std::make_shared<Mesh>(mesh);
  if (auto baked = bake->Bake(); !baked) ADD_FAILURE() << baked.Error();
  return bake;
}

DeformScene::DeformScene(std::shared_ptr<const DeformBakeSO> bake, std::uint32_t seed, void (*tune)(DeformationControl&)) {
  engine.Seed(seed);
  node = &engine.CreateNode("model");
  node->AddComponent<MeshFilter>();
  node->AddComponent<MeshCollider>();
  deform = &node->AddComponent<DeformationControl>();
  deform->_DeformBake = std::move(bake);
  if (tune) tune(*deform);
  engine.RunFrame(1.0 / 60.0);
}

}  // namespace qb::test
