#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"

using namespace qb;

namespace {

const std::string FONT = std::string(QB_SOURCE_DIR) + "/content/fonts/Fredoka-Bold.ttf";

struct FontFixture : ::testing::Test {
  FontAtlas font;
  void SetUp() override {
    Result<void> loaded = font.Load(FONT);
    ASSERT_TRUE(loaded) << loaded.Error();
  }
  // The inked area: each quad less the distance-field margin baked around its glyph.
  Rect Bounds(const std::vector<FontAtlas::GlyphQuad>& quads) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : quads) {
      float texels = (q.v1 - q.v0) * static_cast<float>(font.AtlasHeight());
      float margin = FontAtlas::SDF_PADDING * q.rect.height / texels;
      x0 = std::min(x0, q.rect.x + margin);
      y0 = std::min(y0, q.rect.y + margin);
      x1 = std::max(x1, q.rect.x + q.rect.width - margin);
      y1 = std::max(y1, q.rect.y + q.rect.height - margin);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"AB", {'A', 'B'}},
      {"\xC3\xA9", {0xE9}},        // é
      {"\xE2\x82\xAC", {0x20AC}},  // €
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"A\xC3", {'A', 0xFFFD}},  // cut short
      {"\xC3(", {0xFFFD, '('}},  // bad continuation
      {"\xFF", {0xFFFD}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(FontAtlasLoad, BadFilesAreNamedInTheError) {
  FontAtlas font;
  Result<void> missing = font.Load("/nonexistent/font.ttf");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("/nonexistent/font.ttf"), std::string::npos);
  std::string notFont = std::string(QB_SOURCE_DIR) + "/content/fonts/Fredoka-OFL.txt";
  Result<void> wrong = font.Load(notFont);
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.Error().find("Fredoka-OFL.txt"), std::string::npos);
  EXPECT_FALSE(font.Loaded());
}

TEST_F(FontFixture, AlignmentPlacesTheLineInTheBox) {
  Rect box{100, 100, 600, 80};
  Rect left = Bounds(font.Layout("PLAY", 40, box, TextAlign::Left));
  Rect centre = Bounds(font.Layout("PLAY", 40, box, TextAlign::Center));
  Rect right = Bounds(font.Layout("PLAY", 40, box, TextAlign::Right));
  EXPECT_NEAR(left.x, 100, 6);
  EXPECT_NEAR(right.x + right.width, 700, 6);
  EXPECT_NEAR(centre.x + centre.width * 0.5f, 400, 3);
  // Capitals sit centred on the box's middle.
  EXPECT_NEAR(centre.y + centre.height * 0.5f, 140, 3);
}

TEST_F(FontFixture, LongTextWrapsAtSpacesAndStaysInTheBox) {
  Rect box{0, 0, 300, 400};
  std::string text = "WATCH A SHORT VIDEO TO GET A BONUS";
  auto quads = font.Layout(text, 40, box, TextAlign::Center);
  Rect b = Bounds(quads);
  EXPECT_GE(b.x, box.x - 1);
  EXPECT_LE(b.x + b.width, box.x + box.width + 1);
  EXPECT_GT(b.height, 40 * 2.0f);  // more than one line
  // Every letter is drawn (spaces have no glyph).
  EXPECT_EQ(quads.size(), static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) { return ch != ' '; })));
  // Explicit line breaks are kept.
  Rect two = Bounds(font.Layout("A\nB", 40, {0, 0, 1000, 400}, TextAlign::Center));
  EXPECT_GT(two.height, 40.0f * 1.5f);
}

TEST_F(FontFixture, AWordWiderThanTheBoxShrinksTheLabel) {
  float natural = font.MeasureLine("EXCELLENT", 60);
  Rect box{0, 0, natural * 0.7f, 100};
  Rect b = Bounds(font.Layout("EXCELLENT", 60, box, TextAlign::Center));
  EXPECT_LE(b.width, box.width + 2);
  EXPECT_GT(b.width, box.width * 0.9f);
  // Never below half size: past that a label would be unreadable anyway.
  Rect tiny = Bounds(font.Layout("EXCELLENT", 60, {0, 0, natural * 0.2f, 100}, TextAlign::Center));
  EXPECT_GT(tiny.width, natural * 0.45f);
}

TEST_F(FontFixture, GlyphsOutsideAsciiAreBakedOnFirstUse) {
  auto before = font.Version();
  auto quads = font.Layout("\xC3\x89", 40, {0, 0, 100, 100}, TextAlign::Center);  // É
  EXPECT_EQ(quads.size(), 1u);
  EXPECT_NE(font.Version(), before);
  // A character the font does not have still shows something.
  EXPECT_EQ(font.Layout("\xE4\xB8\xAD", 40, {0, 0, 100, 100}, TextAlign::Center).size(), 1u);
}

TEST_F(FontFixture, LettersWithOverlappingOutlinesHaveNoSeams) {
  // Fonts cut from variable masters keep overlapping outlines. A seam is a thin line
  // near the edge value with solid inside on both sides of it and nothing outside the
  // letter around it (unlike a real notch): it would draw as a faint line through the
  // letter.
  const auto& px = font.Pixels();
  const int inside = FontAtlas::ON_EDGE + static_cast<int>(FontAtlas::DIST_SCALE * 1.5f);
  const int nearEdge = FontAtlas::ON_EDGE + static_cast<int>(FontAtlas::DIST_SCALE * 0.5f);
  for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; *c; ++c) {
    auto quads = font.Layout(std::string(1, *c), 40, {0, 0, 200, 200}, TextAlign::Center);
    ASSERT_EQ(quads.size(), 1u) << *c;
    const auto& q = quads[0];
    int x0 = static_cast<int>(std::lround(q.u0 * font.AtlasWidth())),
        x1 = static_cast<int>(std::lround(q.u1 * font.AtlasWidth()));
    int y0 = static_cast<int>(std::lround(q.v0 * font.AtlasHeight())),
        y1 = static_cast<int>(std::lround(q.v1 * font.AtlasHeight()));
    auto at = [&](int x, int y) { return static_cast<int>(px[static_cast<std::size_t>(y * font.AtlasWidth() + x)]); };
    int seams = 0;
    for (int y = y0 + 2; y < y1 - 2; ++y)
      for (int x = x0 + 2; x < x1 - 2; ++x) {
        if (at(x, y) >= nearEdge) continue;
        bool across = at(x - 2, y) > inside && at(x + 2, y) > inside;
        bool along = at(x, y - 2) > inside && at(x, y + 2) > inside;
        int lowest = 255;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) lowest = std::min(lowest, at(x + dx, y + dy));
        if ((across || along) && lowest >= FontAtlas::ON_EDGE - 2) ++seams;
      }
    EXPECT_EQ(seams, 0) << "letter " << *c;
  }
}
