#include <gtest/gtest.h>

#include <vector>

#include "platform/render/SpriteArt.h"

using namespace qb;

TEST(SpriteArt, EveryIconPaintsInsideItsSquare) {
  const int size = 64;
  ASSERT_GE(SpriteArt::Names().size(), 8u);
  for (const std::string& name : SpriteArt::Names()) {
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(SpriteArt::Paint(name, size, rgba)) << name;
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size * size * 4)) << name;
    int opaque = 0, onEdge = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        std::uint8_t a = rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)];
        if (a > 200) ++opaque;
        bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
        if (edge && a > 100) ++onEdge;
      }
    // Enough ink to read, and nothing cut off by the square's border.
    EXPECT_GT(opaque, size * size / 10) << name;
    EXPECT_EQ(onEdge, 0) << name;
  }
}

TEST(SpriteArt, NamesOutsideTheSetAreRefused) {
  std::vector<std::uint8_t> rgba;
  EXPECT_FALSE(SpriteArt::Paint("bttnNormal", 32, rgba));
  EXPECT_FALSE(SpriteArt::Has(""));
  for (const char* name : {"coin", "lamp", "bomb", "gear", "cart", "hand", "play", "lock"})
    EXPECT_TRUE(SpriteArt::Has(name)) << name;
}

// Painting looks at a shape once per tile before it looks at the tile's pixels; that
// must change no pixel of any icon, at the size the renderer paints and at odd sizes
// where the tiles do not divide the square.
TEST(SpriteArt, SkippingEmptyTilesChangesNoPixel) {
  for (int size : {256, 61, 8, 1})
    for (const std::string& name : SpriteArt::Names()) {
      std::vector<std::uint8_t> fast, reference;
      ASSERT_TRUE(SpriteArt::Paint(name, size, fast)) << name;
      ASSERT_TRUE(SpriteArt::PaintStraightforward(name, size, reference)) << name;
      ASSERT_EQ(fast.size(), reference.size()) << name;
      std::size_t differ = 0;
      for (std::size_t i = 0; i < fast.size(); ++i) differ += fast[i] != reference[i];
      EXPECT_EQ(differ, 0u) << name << " at " << size << " px";
    }
}
