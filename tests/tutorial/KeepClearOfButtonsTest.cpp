// The type hint's placement: it stays at its spot when the spot is free, moves to the
// nearest free band across its column when a button is in the way, and shrinks into the
// only band left when no band is tall enough. Upright 1080 x 1920: one canvas unit is one
// pixel.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/KeepClearOfButtons.h"

using namespace qb;

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr float MARGIN = 16.0f;

struct Box {
  Vec2 position, size;  // from the screen's middle, canvas units
  bool shown = true;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct HintOnScreen {
  Engine e;
  RectTransform* panel = nullptr;
  std::vector<RectTransform*> buttons;

  explicit HintOnScreen(const std::vector<Box>& boxes) {
    e.GetInput().SetScreenSize(1080, 1920);
    e.BeginBuild();
    Node& canvas = e.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    Node& spot = canvas.CreateChild("hint");
    spot.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {900, 170});
    Node& p = spot.CreateChild("panel");
    panel = &p.AddComponent<RectTransform>();
    panel->Stretch();
    p.AddComponent<Image>();
    auto& keep = spot.AddComponent<KeepClearOfButtons>();
    keep.panel = panel;
    keep.margin = MARGIN;
    for (const Box& b : boxes) {
      Node& n = canvas.CreateChild("button");
      auto& rt = n.AddComponent<RectTransform>();
      rt.Place({0.5f, 0.5f}, b.position, b.size);
      n.AddComponent<Image>();
      n.AddComponent<Button>();
      n.SetActive(b.shown);
      if (b.shown) buttons.push_back(&rt);
    }
    e.EndBuild();
    e.RunFrame(DT);
  }
};

}  // namespace

TEST(KeepClearOfButtons, FindsTheNearestFreeBandAndShrinksOnlyWhenThereIsNone) {
  const Rect spot{90, 875, 900, 170};
  const struct {
    const char* what;
    std::vector<Box> buttons;
    Rect expected;
  } cases[] = {
      {"no button", {}, spot},
      {"a button beside its column", {{{-500, 0}, {60, 1920}}}, spot},
      {"a hidden button across it", {{{0, 60}, {1080, 100}, false}}, spot},
      // The button covers 970..1070: below it, from 954 down, is nearer than above.
      {"a button across its upper half", {{{0, 60}, {1080, 100}}}, {90, 954 - 170, 900, 170}},
      // Covering 800..1000, the band above (from 1016) is nearer.
      {"a button across its lower part", {{{0, -60}, {400, 200}}}, {90, 1016, 900, 170}},
      // 0..910 and 1010..1920 taken: 926..994 is all that is left, 68 of 170 high.
      {"buttons leaving a short band",
       {{{0, -505}, {1080, 910}}, {{0, 505}, {1080, 910}}},
       {540 - 450 * 0.4f, 926, 900 * 0.4f, 68}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HintOnScreen s(c.buttons);
    const Rect r = s.panel->ScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f);
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    for (const RectTransform* b : s.buttons) EXPECT_FALSE(Overlap(r, b->ScreenRect()));
  }
}

TEST(KeepClearOfButtons, FollowsAButtonThatComesAndGoes) {
  HintOnScreen s({});
  Node& banner = s.e.CreateNode("Canvas").AddComponent<Canvas>().GetNode().CreateChild("banner");
  banner.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {1080, 100});
  banner.AddComponent<Button>();
  s.e.RunFrame(DT);
  const Rect moved = s.panel->ScreenRect();
  EXPECT_FALSE(Overlap(moved, banner.GetComponent<RectTransform>()->ScreenRect()));
  EXPECT_NEAR(moved.height, 170, 0.01f);
  banner.SetActive(false);
  s.e.RunFrame(DT);
  EXPECT_NEAR(s.panel->ScreenRect().y, 875, 0.01f) << "back at its spot";
}
