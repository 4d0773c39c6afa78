// The keyboard's focus ring on the engine's UI alone: which controls it visits and in
// what order, what covers them, what pressing does, and where the ring is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/KeyboardFocus.h"
#include "effects/ToggleSwitchable.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {

constexpr double DT = 1.0 / 60.0;

struct FocusTest : ::testing::Test {
  Engine engine;
  EventSystem events;
  Node* canvas = nullptr;
  KeyboardFocus* focus = nullptr;
  void SetUp() override {
    engine.GetInput().SetScreenSize(1080, 1920);
    engine.AddModule(&events);
    canvas = &engine.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node& ring = engine.CreateNode("FocusCanvas");
    ring.AddComponent<Canvas>().sortingOrder = 100;
    focus = &ring.AddComponent<KeyboardFocus>();
    for (int i = 0; i < 8; ++i) {
      Node& bar = ring.CreateChild("Bar");
      focus->bars.push_back(&bar.AddComponent<RectTransform>());
      bar.AddComponent<Image>().raycastTarget = false;
    }
  }
  // A button 100 units square with its bottom-left corner at a point of the canvas.
  Node& Control(const char* name, Vec2 at, Node* parent = nullptr) {
    Node& n = (parent ? *parent : *canvas).CreateChild(name);
    n.AddComponent<RectTransform>().Place({0, 0}, at, {100, 100}, {0, 0});
    n.AddComponent<Image>();
    n.AddComponent<Button>();
    return n;
  }
  void Press(Key k) {
    engine.GetInput().PressKey(k);
    engine.RunFrame(DT);
  }
  std::string FocusedName() const { return focus->Focused() ? focus->Focused()->Name() : "none"; }
  std::vector<std::string> Walk(Key k, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      Press(k);
      out.push_back(FocusedName());
    }
    return out;
  }
};

}  // namespace

// Rows from the top, left to right (a slightly lower neighbour in the same row stays in
// it); hidden and unusable controls are passed over; the walk wraps both ways.
TEST_F(FocusTest, TabWalksWhatCanBeTappedInReadingOrderAndWraps) {
  Control("TopRight", {900, 1700});
  Control("TopLeft", {100, 1720});
  Control("Middle", {500, 900});
  Control("Hidden", {500, 1200}).SetActive(false);
  Control("Unusable", {300, 1200}).GetComponent<Button>()->interactable = false;
  Node& sw = canvas->CreateChild("Switch");
  sw.AddComponent<RectTransform>().Place({0, 0}, {100, 300}, {150, 80}, {0, 0});
  sw.AddComponent<Image>();
  sw.AddComponent<ToggleSwitchable>();
  engine.RunFrame(DT);
  EXPECT_EQ(Walk(Key::FocusNext, 5), (std::vector<std::string>{"TopLeft", "TopRight", "Middle", "Switch", "TopLeft"}));
  focus->Clear();
  EXPECT_EQ(Walk(Key::FocusPrevious, 3), (std::vector<std::string>{"Switch", "Middle", "TopRight"}));
  EXPECT_EQ(Walk(Key::Tab, 1), (std::vector<std::string>{"TopRight"})) << "Tab itself is the designer's key";
}

// A window's backdrop over the play screen: only the window's controls are reachable,
// and the focus on a control the window covered goes.
TEST_F(FocusTest, AnOpenWindowKeepsTheRingOnItsOwnControls) {
  Control("Beneath", {100, 100});
  Press(Key::FocusNext);
  ASSERT_EQ(FocusedName(), "Beneath");
  Node& window = canvas->CreateChild("Window");
  window.AddComponent<RectTransform>().Stretch();
  window.AddComponent<Image>();  // the backdrop takes every touch
  Control("Close", {500, 1000}, &window);
  engine.RunFrame(DT);
  EXPECT_EQ(FocusedName(), "none") << "covered, it cannot be pressed";
  EXPECT_EQ(Walk(Key::FocusNext, 2), (std::vector<std::string>{"Close", "Close"}));
  window.SetActive(false);
  engine.RunFrame(DT);
  EXPECT_EQ(FocusedName(), "none") << "the closed window's control took the focus with it";
}

TEST_F(FocusTest, PressingAnswersLikeATapAndAFingerPutsTheRingAway) {
  Node& b = Control("Button", {100, 100});
  Node& sw = canvas->CreateChild("Switch");
  sw.AddComponent<RectTransform>().Place({0, 0}, {400, 100}, {150, 80}, {0, 0});
  sw.AddComponent<Image>();
  auto& toggle = sw.AddComponent<ToggleSwitchable>();
  int clicks = 0;
  b.GetComponent<Button>()->onClick.Subscribe([&clicks] { ++clicks; });
  EXPECT_FALSE(focus->PressFocused()) << "nothing focused, nothing pressed";
  Press(Key::FocusNext);
  EXPECT_TRUE(focus->PressFocused());
  EXPECT_EQ(clicks, 1);
  Press(Key::FocusNext);
  EXPECT_TRUE(focus->PressFocused());
  EXPECT_TRUE(toggle.IsOn());
  engine.GetInput().FingerDown(0, {900, 1800});
  engine.RunFrame(DT);
  EXPECT_EQ(focus->Focused(), nullptr);
  EXPECT_FALSE(focus->bars[0]->GetNode().ActiveSelf());
}

// The ring stands outside the control with its gap, the white band inside the dark one,
// and is shown only while something is focused; a control drawn larger than it reads
// rings the node it is given instead.
TEST_F(FocusTest, TheRingIsDrawnAroundTheControlOrWhatItIsGiven) {
  Node& b = Control("Button", {200, 300});
  Node& start = canvas->CreateChild("Start");
  start.AddComponent<RectTransform>().Place({0, 0}, {500, 1500}, {300, 100}, {0, 0});
  engine.RunFrame(DT);
  for (RectTransform* bar : focus->bars) EXPECT_FALSE(bar->GetNode().ActiveSelf());
  Press(Key::FocusNext);
  ASSERT_EQ(focus->Focused(), &b);
  const float a = focus->gap, w = focus->inner, o = focus->outer;
  const Rect top = focus->bars[0]->ScreenRect(), outerLeft = focus->bars[6]->ScreenRect();
  EXPECT_TRUE(focus->bars[0]->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(top.y, 400.0f + a);
  EXPECT_FLOAT_EQ(top.height, w);
  EXPECT_FLOAT_EQ(top.x, 200.0f - a - w);
  EXPECT_FLOAT_EQ(outerLeft.x, 200.0f - a - w - o);
  EXPECT_FLOAT_EQ(outerLeft.height, 100.0f + 2 * (a + w + o));

  focus->ringAround[&b] = &start;
  engine.RunFrame(DT);
  EXPECT_FLOAT_EQ(focus->FocusedScreenRect().x, 500.0f);
  EXPECT_FLOAT_EQ(focus->bars[0]->ScreenRect().y, 1600.0f + a);
}
