// The point of a level model that goes on the pivot, where every aim passes.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/mesh/Mesh.h"
#include "scene/content/ModelPlacement.h"

using qb::Mesh;
using qb::PivotAnchor;
using qb::Vec3;

namespace {

// An axis-aligned closed box, twelve outward triangles.
void AddBox(Mesh& m, Vec3 lo, Vec3 hi) {
  const int base = static_cast<int>(m.vertices.size());
  for (int i = 0; i < 8; ++i) m.vertices.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                            {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces)
    for (int k : f) m.triangles.push_back(base + k);
}

}  // namespace

TEST(PivotAnchor, SitsInTheMaterialOnTheVerticalAxis) {
  struct Case {
    const char* shape;
    Mesh mesh;
    Vec3 expected;
  };
  Case cases[5];
  // A solid block: its own middle.
  cases[0].shape = "block";
  AddBox(cases[0].mesh, {-1, -1, -1}, {1, 1, 1});
  cases[0].expected = {0, 0, 0};
  // Two blocks stacked with air between them at the box's centre (a guitar's body and
  // head, a chair's seat and back): the middle of the lower block, nearer the centre.
  cases[1].shape = "two blocks with a gap";
  AddBox(cases[1].mesh, {-1, -2, -1}, {1, -0.5f, 1});
  AddBox(cases[1].mesh, {-0.5f, 1.5f, -0.5f}, {0.5f, 2, 0.5f});
  cases[1].expected = {0, -1.25f, 0};
  // Four legs round an empty middle: nothing on the axis, so the box's centre.
  cases[2].shape = "four legs";
  for (float x : {-1.0f, 0.8f})
    for (float z : {-1.0f, 0.8f}) AddBox(cases[2].mesh, {x, 0, z}, {x + 0.2f, 1, z + 0.2f});
  cases[2].expected = {0, 0.5f, 0};
  // One open sheet below the middle: the crossing itself.
  cases[3].shape = "open sheet";
  cases[3].mesh.vertices = {{-1, -0.5f, -1}, {1, -0.5f, -1}, {1, -0.5f, 1}, {-1, -0.5f, 1}, {0, 1, 0}};
  cases[3].mesh.triangles = {0, 1, 2, 0, 2, 3};
  cases[3].expected = {0, -0.5f, 0};
  // A bin: five walls, open at the top. Every aim through its middle meets a wall or
  // the floor, so it stays centred.
  cases[4].shape = "open bin";
  AddBox(cases[4].mesh, {-1, -1, -1}, {1, 1, 1});
  cases[4].mesh.triangles.erase(cases[4].mesh.triangles.begin() + 6 * 3, cases[4].mesh.triangles.begin() + 8 * 3);  // y = hi
  cases[4].expected = {0, 0, 0};
  for (const Case& c : cases) {
    const Vec3 a = PivotAnchor(c.mesh);
    EXPECT_NEAR(a.x, c.expected.x, 1e-5f) << c.shape;
    EXPECT_NEAR(a.y, c.expected.y, 1e-5f) << c.shape;
    EXPECT_NEAR(a.z, c.expected.z, 1e-5f) << c.shape;
  }
}

TEST(PivotAnchor, OfATurnedModelLooksAlongTheWorldsUpright) {
  // A large block and a small one side by side with air between them: upright, the
  // vertical line through the middle meets nothing. Rolled onto its side, the blocks
  // stand one over the other and the anchor is the middle of the large one, as turned.
  Mesh mesh;
  AddBox(mesh, {-2, -1, -1}, {-0.5f, 1, 1});
  AddBox(mesh, {1.5f, -0.5f, -0.5f}, {2, 0.5f, 0.5f});
  const Vec3 upright = PivotAnchor(mesh, qb::Quat::Identity());
  EXPECT_NEAR(upright.x, 0.0f, 1e-5f);
  EXPECT_NEAR(upright.y, 0.0f, 1e-5f);
  const qb::Quat roll = qb::ModelPose{0, 0, 90}.Rotation();
  const Vec3 turned = PivotAnchor(mesh, roll);
  const Vec3 expected = roll * Vec3{-1.25f, 0, 0};
  EXPECT_NEAR(std::fabs(expected.y), 1.25f, 1e-4f) << "the roll stands the blocks up";
  EXPECT_NEAR(turned.x, expected.x, 1e-4f);
  EXPECT_NEAR(turned.y, expected.y, 1e-4f);
  EXPECT_NEAR(turned.z, expected.z, 1e-4f);
}
