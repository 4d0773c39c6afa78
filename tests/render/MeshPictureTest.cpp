// The CPU picture of a mesh: fitted into the square with its margin, lit from the upper
// left, in the mesh's paint where it has one, and transparent where it does not cover.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/mesh/MeshShapes.h"
#include "platform/render/MeshPicture.h"

using namespace qb;

namespace {

constexpr int SIZE = 64;

const std::uint8_t* At(const SpritePixels& p, int x, int y) { return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]; }

}  // namespace

TEST(MeshPicture, ASphereFillsTheMiddleAndLeavesTheCornersClear) {
  const Mesh sphere = MeshShapes::UvSphere(16, 24, 3.0f, {10, -4, 2});  // anywhere, any size: fitted
  const SpritePixels p = DrawMeshPicture(sphere, Quat(), Color{1, 0, 0, 1}, SIZE);
  ASSERT_EQ(p.width, SIZE);
  ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(SIZE * SIZE * 4));
  EXPECT_EQ(At(p, SIZE / 2, SIZE / 2)[3], 255);
  for (auto [x, y] :
       {std::pair{0, 0}, std::pair{SIZE - 1, 0}, std::pair{0, SIZE - 1}, std::pair{SIZE - 1, SIZE - 1}, std::pair{1, SIZE / 2}})
    EXPECT_EQ(At(p, x, y)[3], 0) << x << "," << y;
  // It spans the square but for the margin: covered a few pixels in from each side.
  EXPECT_GT(At(p, 6, SIZE / 2)[3], 0);
  EXPECT_GT(At(p, SIZE / 2, SIZE - 7)[3], 0);
  // Red, lit: brighter towards the upper left (top row first) than the lower right.
  const std::uint8_t* upperLeft = At(p, SIZE / 3, SIZE / 3);
  const std::uint8_t* lowerRight = At(p, SIZE * 2 / 3, SIZE * 2 / 3);
  EXPECT_GT(upperLeft[0], lowerRight[0]);
  EXPECT_EQ(upperLeft[1], 0);
  EXPECT_EQ(upperLeft[2], 0);
}

TEST(MeshPicture, PaintWinsOverTheColourAndNothingDrawsNothing) {
  Mesh cube = MeshShapes::Cube24();
  cube.paint.assign(cube.vertices.size(), Color{0, 0, 1, 1});
  const SpritePixels p = DrawMeshPicture(cube, Quat::Euler(20, 30, 0), Color{1, 0, 0, 1}, SIZE);
  const std::uint8_t* mid = At(p, SIZE / 2, SIZE / 2);
  EXPECT_EQ(mid[3], 255);
  EXPECT_EQ(mid[0], 0);
  EXPECT_GT(mid[2], 0);

  const SpritePixels empty = DrawMeshPicture(Mesh{}, Quat(), Color{1, 0, 0, 1}, 4);
  EXPECT_EQ(empty.width, 8);  // sizes below 8 are raised to it
  for (std::uint8_t byte : empty.rgba) EXPECT_EQ(byte, 0);
}
