// How the UI canvas fits screens of every shape, and how placements follow it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {

struct FitCase {
  const char* screen;
  int w, h;
  SafeInsets insets;  // left, bottom, right, top
  bool landscape;
  float unitsWide, unitsTall;  // the safe area in canvas units
};

// 44 CSS px at the device's ratio is the smallest key a finger hits reliably; a key of
// 150 units must reach it on every screen below (sizes are CSS px at ratio 1).
constexpr float KEY_UNITS = 150.0f, MIN_KEY_PX = 44.0f;

}  // namespace

TEST(CanvasFit, EachScreenShapeGetsItsOrientationAndUnits) {
  const FitCase cases[] = {
      {"small phone upright", 320, 568, {}, false, 1080, 1917},
      {"phone upright", 390, 844, {}, false, 1080, 2337.2f},
      {"notched phone upright", 390, 844, {0, 34, 0, 47}, false, 1080, 2112.9f},
      {"phone on its side", 844, 390, {}, true, 2337.2f, 1080},
      {"notched phone on its side", 844, 390, {47, 21, 47, 0}, true, 2195.1f, 1080},
      {"small phone on its side", 568, 320, {}, true, 1917, 1080},
      {"tablet upright", 820, 1180, {}, false, 1111.9f, 1600},
      {"tablet on its side", 1180, 820, {}, true, 1900, 1320.3f},
      {"desktop window", 1280, 800, {}, true, 1900, 1187.5f},
      {"square window", 900, 900, {}, true, 1900, 1900},
      {"upright 1080p", 1080, 1920, {}, false, 1080, 1920},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.screen);
    CanvasFit fit = FitCanvas(c.w, c.h, c.insets, CanvasFitSettings{});
    EXPECT_EQ(fit.landscape, c.landscape);
    EXPECT_NEAR(fit.safe.width, c.unitsWide, 0.5f);
    EXPECT_NEAR(fit.safe.height, c.unitsTall, 0.5f);
    // The safe rectangle is the screen less the insets, in the same units.
    EXPECT_NEAR(fit.safe.x * fit.scale, c.insets.left, 1e-3f);
    EXPECT_NEAR(fit.safe.y * fit.scale, c.insets.bottom, 1e-3f);
    EXPECT_NEAR((fit.safe.x + fit.safe.width) * fit.scale, c.w - c.insets.right, 1e-2f);
    EXPECT_NEAR((fit.safe.y + fit.safe.height) * fit.scale, c.h - c.insets.top, 1e-2f);
    EXPECT_NEAR(fit.canvas.width * fit.scale, c.w, 1e-2f);
    EXPECT_NEAR(fit.canvas.height * fit.scale, c.h, 1e-2f);
    EXPECT_GE(KEY_UNITS * fit.scale, MIN_KEY_PX);
  }
}

TEST(CanvasFit, InsetsThatLeaveNoScreenAreIgnored) {
  Input in;
  in.SetScreenSize(400, 800);
  in.SetSafeInsets({250, 0, 250, 0});
  SafeInsets got = in.GetSafeInsets();
  EXPECT_EQ(got.left, 0.0f);
  EXPECT_EQ(got.right, 0.0f);
  in.SetSafeInsets({-5, 1.0f / 0.0f, 10, 20});
  got = in.GetSafeInsets();
  EXPECT_EQ(got.left, 0.0f);
  EXPECT_EQ(got.bottom, 0.0f);
  EXPECT_EQ(got.right, 10.0f);
  EXPECT_EQ(got.top, 20.0f);
  // A stale set from before a rotation is kept but not used while it does not fit.
  in.SetSafeInsets({0, 0, 0, 500});
  in.SetScreenSize(800, 400);
  EXPECT_EQ(in.GetSafeInsets().top, 0.0f);
  in.SetScreenSize(400, 800);
  EXPECT_EQ(in.GetSafeInsets().top, 500.0f);
}

TEST(CanvasFit, PlacementsFollowTheOrientationAndTheSafeArea) {
  Engine e;
  Node& canvasNode = e.CreateNode("Canvas");
  canvasNode.AddComponent<Canvas>();
  Node& group = canvasNode.CreateChild("Group");
  auto& g = group.AddComponent<RectTransform>();
  g.Stretch();
  g.insideSafeArea = true;
  g.landscape = RectPlacement{{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {1080, 0}};
  Node& key = group.CreateChild("Key");
  key.AddComponent<RectTransform>().Place({0.5f, 0.0f}, {0, 200}, {150, 150});
  Node& shade = canvasNode.CreateChild("Shade");
  shade.AddComponent<RectTransform>().Stretch();

  struct Case {
    int w, h;
    SafeInsets insets;
    Rect key;  // screen pixels
  };
  const Case cases[] = {
      // Upright: scaled by width, bottom inset lifts the group.
      {540, 960, {}, {232.5f, 62.5f, 75, 75}},
      {540, 960, {0, 40, 0, 0}, {232.5f, 102.5f, 75, 75}},
      // Landscape: the group is the 1080-unit column at the right of the safe area.
      {2160, 1080, {}, {2160 - 540 - 75, 125, 150, 150}},
      {2160, 1080, {0, 0, 100, 0}, {2160 - 100 - 540 - 75, 125, 150, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    e.GetInput().SetScreenSize(c.w, c.h);
    e.GetInput().SetSafeInsets(c.insets);
    Rect r = key.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, c.key.x, 0.01f);
    EXPECT_NEAR(r.y, c.key.y, 0.01f);
    EXPECT_NEAR(r.width, c.key.width, 0.01f);
    EXPECT_NEAR(r.height, c.key.height, 0.01f);
    // What covers the screen still covers all of it, insets included.
    Rect s = shade.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(s.width, c.w, 0.01f);
    EXPECT_NEAR(s.height, c.h, 0.01f);
  }
}
