/*
 * Checks how UI elements are placed on screen and which of them receives a touch. The fixture sets
 * up an engine with an EventSystem module and a canvas; tests add buttons, send finger events
 * through the engine's Input and run frames, so a click passes through the same steps as in a
 * running game.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {
constexpr double DT = 1.0 / 60.0;

struct UiFixture : ::testing::Test {
  Engine e;
  EventSystem events;
  Node* canvas = nullptr;
  void SetUp() override {
    e.GetInput().SetScreenSize(540, 960);  // half the reference canvas
    e.AddModule(&events);
    canvas = &e.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
  }
  Button& MakeButton(Node& parent, const char* name, Vec2 pos, Vec2 size) {
    Node& n = parent.CreateChild(name);
    n.AddComponent<RectTransform>().Place({0.5f, 0.5f}, pos, size);
    n.AddComponent<Image>();
    return n.AddComponent<Button>();
  }
  // Press and release go into separate frames, so the button sees the finger down before it sees
  // it lifted.
  void Tap(Vec2 screen) {
    e.GetInput().FingerDown(0, screen);
    e.RunFrame(DT);
    e.GetInput().FingerUp(0);
    e.RunFrame(DT);
  }
};
}  // namespace

TEST_F(UiFixture, PlacementScalesReferenceCanvasToScreen) {
  Button& b = MakeButton(*canvas, "b", {0, 0}, {200, 100});
  Rect r = b.GetNode().GetComponent<RectTransform>()->ScreenRect();
  // Canvas units are halved on this screen: 200 by 100 becomes 100 by 50, centred at (270, 480).
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 50);
  EXPECT_FLOAT_EQ(r.Center().x, 270);
  EXPECT_FLOAT_EQ(r.Center().y, 480);
  auto& rt = *b.GetNode().GetComponent<RectTransform>();
  rt.Place({1, 0}, {-100, 100}, {200, 200}, {1, 0});  // bottom-right corner, inset
  r = rt.CanvasRect();
  // Anchor and pivot both sit on the right edge, so the button's right side is at 1080 - 100 = 980
  // and its left side at 780.
  EXPECT_FLOAT_EQ(r.x, 1080 - 100 - 200);
  EXPECT_FLOAT_EQ(r.y, 100);
}

TEST_F(UiFixture, TopMostElementTakesTheClick) {
  int below = 0, above = 0;
  MakeButton(*canvas, "below", {0, 0}, {400, 400}).onClick.Subscribe([&] { ++below; });
  MakeButton(*canvas, "above", {0, 0}, {100, 100}).onClick.Subscribe([&] { ++above; });
  Tap({270, 480});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // On screen the small button spans x 245 to 295 and the large one 170 to 370, so x = 350 hits
  // only the large one.
  Tap({270 + 80, 480});  // outside the small one, inside the large one
  EXPECT_EQ(below, 1);
}

TEST_F(UiFixture, HiddenAndBlockedElementsIgnoreTouches) {
  int clicks = 0;
  Button& b = MakeButton(*canvas, "b", {0, 0}, {400, 400});
  b.onClick.Subscribe([&] { ++clicks; });
  b.GetNode().SetActive(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  b.GetNode().SetActive(true);
  // The group sits on the canvas, yet it must also stop touches on the button below it.
  canvas->AddComponent<CanvasGroup>().blocksRaycasts = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, PointerOverUiQuery) {
  MakeButton(*canvas, "b", {0, 0}, {200, 200});
  e.GetInput().FingerDown(4, {270, 480});
  e.RunFrame(DT);
  // The query takes the finger's id, here 4, not its position in the list of touches.
  EXPECT_TRUE(events.IsPointerOverGameObject(e, 4));
  e.GetInput().FingerMove(4, {10, 10});
  e.RunFrame(DT);
  EXPECT_FALSE(events.IsPointerOverGameObject(e, 4));
}

TEST_F(UiFixture, ReleaseOutsideIsNoClick) {
  int clicks = 0;
  MakeButton(*canvas, "b", {0, 0}, {200, 200}).onClick.Subscribe([&] { ++clicks; });
  e.GetInput().FingerDown(0, {270, 480});
  e.RunFrame(DT);
  // The button covers 220 to 320 in x, so the finger has left it before the release.
  e.GetInput().FingerMove(0, {10, 10});
  e.GetInput().FingerUp(0);
  e.RunFrame(DT);
  // One more frame, so a click that came late would still be counted.
  e.RunFrame(DT);
  EXPECT_EQ(clicks, 0);
}
