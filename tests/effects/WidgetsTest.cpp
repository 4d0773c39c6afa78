// The widget effects and the grid arranger, with the frame-exact timings the screens rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/ActivatableButton.h"
#include "effects/ButtonEffect.h"
#include "effects/FadingMessage.h"
#include "effects/GridDisabler.h"
#include "effects/MovingAppearAnimation.h"
#include "effects/MovingInfinityEffect.h"
#include "effects/ToggleSwitchable.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {

// Drives the widget effects through a real Engine and checks the nodes they change, frame by
// frame. The fixture supplies an engine with an event system and a canvas. A test hangs its nodes
// there, sets the component's fields, feeds in fingers or calls the component, and then runs a
// counted number of frames. The expected values are worked out from those counts, so an extra or a
// missing RunFrame can change a result. Tests that need frames of one fixed step pass 0.02 seconds
// instead of DT, and some build an Engine of their own for a fresh start.
constexpr double DT = 1.0 / 60.0;

struct WidgetsTest : ::testing::Test {
  Engine engine;
  EventSystem events;
  Node* canvas = nullptr;
  // The coordinates further down rest on this screen size: its middle is (540, 960), and a child
  // of the canvas placed at {0, 0} is centred there.
  void SetUp() override {
    engine.GetInput().SetScreenSize(1080, 1920);
    engine.AddModule(&events);
    canvas = &engine.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // The child is anchored to the middle of its parent, so pos is an offset from there. With the
  // defaults on the canvas it covers 440 to 640 across and 860 to 1060 up.
  Node& UiNode(Node& parent, const char* name, Vec2 pos = {0, 0}, Vec2 size = {200, 200}) {
    Node& n = parent.CreateChild(name);
    n.AddComponent<RectTransform>().Place({0.5f, 0.5f}, pos, size);
    return n;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(DT);
  }
  // The result is in screen coordinates, as FingerDown expects. The node must have a
  // RectTransform, which UiNode gives it.
  Vec2 Centre(Node& n) { return n.GetComponent<RectTransform>()->ScreenRect().Center(); }
};

}  // namespace

TEST_F(WidgetsTest, PressShrinksAndEveryWayOffRestores) {
  Node& n = UiNode(*canvas, "Button");
  // This must come before the effect is added, because ButtonEffect takes the scale it finds then
  // as its rest size. A rest scale other than 1 also shows that the press is relative: 2 shrinks
  // by a tenth to 1.8, and letting go returns to 2, not to 1.
  n.SetLocalScale({2, 2, 2});
  n.AddComponent<Image>();
  n.AddComponent<Button>();
  auto& effect = n.AddComponent<ButtonEffect>();
  EXPECT_EQ(effect.size, (Vec3{2, 2, 2}));

  engine.GetInput().FingerDown(0, Centre(n));
  Frames(1);
  EXPECT_TRUE(effect.IsDowned());
  EXPECT_EQ(n.LocalScale(), (Vec3{1.8f, 1.8f, 1.8f}));
  // Sliding off the button still restores the rest scale (on release, with the exit).
  engine.GetInput().FingerMove(0, {10, 10});
  Frames(1);
  engine.GetInput().FingerUp(0);
  Frames(1);
  EXPECT_FALSE(effect.IsDowned());
  EXPECT_EQ(n.LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(WidgetsTest, FadedLookReplacesTheOpacityOfImageAndShownLabels) {
  Node& n = UiNode(*canvas, "Buy");
  auto& image = n.AddComponent<Image>();
  auto& look = n.AddComponent<ActivatableButton>();
  auto& shown = UiNode(n, "Price").AddComponent<Text>();
  Node& hiddenNode = UiNode(n, "Hidden");
  auto& hidden = hiddenNode.AddComponent<Text>();
  // A label on an inactive node is passed over, so this one keeps its 0.5 while its shown sibling
  // changes.
  hiddenNode.SetActive(false);
  // Starting at 0.5 tells replacing from multiplying: a product would give 0.35 after the first
  // call, not 0.7.
  shown.color.a = 0.5f;
  hidden.color.a = 0.5f;
  look.SetActiveState(false);
  EXPECT_FLOAT_EQ(image.color.a, 0.7f);
  EXPECT_FLOAT_EQ(shown.color.a, 0.7f);
  EXPECT_FLOAT_EQ(hidden.color.a, 0.5f);
  look.SetActiveState(false);
  EXPECT_FLOAT_EQ(shown.color.a, 0.7f);  // replaced, not multiplied
  // Going back to active sets full opacity and does not bring back the label's earlier 0.5.
  look.SetActiveState(true);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
  EXPECT_FLOAT_EQ(shown.color.a, 1.0f);
  EXPECT_FLOAT_EQ(image.color.r, 1.0f);
}

TEST_F(WidgetsTest, SwitchRedrawsSilentlyFromCodeAndAnnouncesClicks) {
  Node& n = UiNode(*canvas, "Switch");
  n.AddComponent<Image>();
  auto& toggle = n.AddComponent<ToggleSwitchable>();
  Node& on = UiNode(n, "On");
  Node& off = UiNode(n, "Off");
  // The marks are wired by hand before SetIsOn, which shows one and hides the other.
  toggle._activeMark = &on;
  toggle._inactiveMark = &off;
  std::vector<bool> raised;
  toggle.OnValueChanged.Subscribe([&](bool v) { raised.push_back(v); });
  toggle.SetIsOn(true);
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());
  EXPECT_TRUE(raised.empty());
  // A click takes two frames, one that sees the finger down and one that sees it lifted. It flips
  // the switch from on to off, so exactly one false is announced.
  engine.GetInput().FingerDown(0, Centre(n));
  Frames(1);
  engine.GetInput().FingerUp(0);
  Frames(1);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(on.ActiveSelf());
  EXPECT_TRUE(off.ActiveSelf());
  EXPECT_EQ(raised, std::vector<bool>{false});
}

TEST_F(WidgetsTest, SlideMovesAnEqualStepPerFrameAndLandsExactlyOnTheFrameAfter) {
  Node& panel = UiNode(*canvas, "Panel");
  auto& slide = panel.AddComponent<MovingAppearAnimation>();
  // The hidden place is 1000 below the shown one, and ten frames make steps of 1000 / 10 = 100.
  // Show takes the first step itself, so y is already -900 when it returns.
  slide._offset = {0, -1000};
  slide._animationFrames = 10;
  auto& rect = *panel.GetComponent<RectTransform>();
  panel.SetActive(false);

  slide.Show();  // frame 0 of the slide runs at once
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_TRUE(slide.IsTransition());
  std::vector<float> ys{rect.anchoredPosition.y};
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    ys.push_back(rect.anchoredPosition.y);
  }
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(ys[static_cast<std::size_t>(i)], -900.0f + 100.0f * i, 1e-3) << "frame " << i;
  EXPECT_EQ(ys[10], 0.0f);  // the 11th frame: exactly the target
  EXPECT_TRUE(slide.IsShowed());
  EXPECT_FALSE(slide.IsTransition());

  // Hide also takes its first step inside the call. Nine more frames bring the panel to the end of
  // its path but leave it active; the tenth sets the exact position and switches it off.
  slide.Hide();
  slide.Show();  // ignored while sliding
  Frames(9);
  EXPECT_TRUE(panel.ActiveSelf());
  Frames(1);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_FALSE(slide.IsShowed());
  EXPECT_EQ(rect.anchoredPosition, (Vec2{0, -1000}));
  EXPECT_TRUE(engine.Log().Contains("(0, 0)"));
}

TEST_F(WidgetsTest, HideDuringTheSlideInIsIgnoredAndZeroFramesLandAtOnce) {
  Node& panel = UiNode(*canvas, "Panel");
  auto& slide = panel.AddComponent<MovingAppearAnimation>();
  slide._offset = {0, -500};
  slide._animationFrames = 4;
  slide.Show();
  Frames(2);
  // Only frames 0 to 2 of the slide have run, so this call is dropped. The five frames that follow
  // would be enough for a four-frame hide to finish, so an accepted Hide would leave the panel
  // inactive.
  slide.Hide();
  Frames(5);
  EXPECT_TRUE(slide.IsShowed());
  EXPECT_TRUE(panel.ActiveSelf());

  // With no frames to spread the move over, Show and Hide finish inside the call; no RunFrame
  // comes between them and the checks.
  slide._animationFrames = 0;
  slide.Hide();
  EXPECT_FALSE(slide.IsShowed());
  EXPECT_FALSE(panel.ActiveSelf());
  slide.Show();
  EXPECT_TRUE(slide.IsShowed());
  EXPECT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(WidgetsTest, FadingMessageLivesUntilItsOpacityReachesZero) {
  struct Case {
    // Opacity lost in each fixed step.
    float speed;
    int destroyingStep;  // the fixed step in which the opacity reaches 0 or less
  };
  // 1 - 4 x 0.25 is exactly 0; fifty float steps of 0.02 leave a little above 0.
  for (const Case& c : {Case{0.25f, 4}, Case{0.02f, 51}}) {
    Engine e;
    Node& n = e.CreateNode("Message");
    n.AddComponent<RectTransform>();
    n.AddComponent<Text>().color = Color{1, 1, 1, 1};
    auto& fade = n.AddComponent<FadingMessage>();
    fade._fadingSpeed = c.speed;
    fade._movingSpeed = {0, 2, 0};
    // Frames of exactly one fixed step each; the first frame only starts the message.
    int frames = 0;
    // The loop looks the node up by name because the reference n is no longer valid once the
    // message has destroyed itself. The cap of 200 ends the loop if it stays alive, and the count
    // check then fails.
    while (e.FindByName("Message") && frames < 200) {
      e.RunFrame(0.02);
      ++frames;
    }
    EXPECT_EQ(frames, 1 + c.destroyingStep) << c.speed;
  }
  Engine e;
  Node& n = e.CreateNode("Message");
  auto& rect = n.AddComponent<RectTransform>();
  n.AddComponent<Text>();
  auto& fade = n.AddComponent<FadingMessage>();
  fade._fadingSpeed = 0.1f;
  fade._movingSpeed = {1, 3, 0};
  // The first frame only starts the message, so three frames make two steps: the position moves by
  // 2 x (1, 3) = (2, 6) and the opacity falls from 1 to 0.8.
  for (int i = 0; i < 3; ++i) e.RunFrame(0.02);
  EXPECT_EQ(rect.anchoredPosition, (Vec2{2, 6}));
  EXPECT_FLOAT_EQ(n.GetComponent<Text>()->color.a, 0.8f);
}

TEST_F(WidgetsTest, SwayFollowsTheSineOfTime) {
  Node& n = engine.CreateNode("Sway");
  // Three different coordinates show what the sway does with each: x is overwritten by the sine, y
  // is kept, and z becomes 0.
  n.SetLocalPosition({5, 7, 9});
  auto& sway = n.AddComponent<MovingInfinityEffect>();
  sway.scale = 2.0f;
  for (int i = 0; i < 30; ++i) engine.RunFrame(0.02);
  // Reading the engine's own fixed time keeps the check independent of how many fixed steps the 30
  // frames have run.
  const float t = static_cast<float>(engine.GetTime().fixedTimeExact);
  EXPECT_NEAR(n.LocalPosition().x, 2.0f * std::sin(t), 1e-5);
  EXPECT_EQ(n.LocalPosition().y, 7.0f);
  EXPECT_EQ(n.LocalPosition().z, 0.0f);
}

TEST_F(WidgetsTest, GridPlacesRowsLeftToRightAndTheDisablerFreezesIt) {
  Node& grid = UiNode(*canvas, "Grid", {0, 0}, {700, 700});
  auto& layout = grid.AddComponent<GridLayoutGroup>();
  // Three columns fill the grid exactly: 3 x 200 + 2 x 50 = 700. Columns are 250 apart and rows
  // 120, so the first cell is centred at (190 + 100, 1310 - 50) = (290, 1260), the third at x 790,
  // and the fourth wraps to y 1140.
  layout.cellSize = {200, 100};
  layout.spacing = {50, 20};
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = 3;
  grid.AddComponent<GridDisabler>();
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(UiNode(grid, "Cell").GetComponent<RectTransform>());
  Frames(1);
  // The grid's rect starts at x 190 (1080/2 - 350) and its top at 1310 (1920/2 + 350).
  auto centre = [](RectTransform* r) { return r->CanvasRect().Center(); };
  EXPECT_EQ(centre(cells[0]), (Vec2{290, 1260}));
  EXPECT_EQ(centre(cells[2]), (Vec2{790, 1260}));
  EXPECT_EQ(centre(cells[3]), (Vec2{290, 1140}));
  EXPECT_EQ(cells[3]->sizeDelta, (Vec2{200, 100}));
  // The cells were placed in the first frame; by the end of this one GridDisabler has switched the
  // layout off.
  Frames(1);
  EXPECT_FALSE(layout.Enabled());
  cells[0]->GetNode().SetActive(false);
  Frames(2);
  EXPECT_EQ(centre(cells[3]), (Vec2{290, 1140}));  // no reshuffle once frozen
  // A direct call still arranges although the component is disabled. It leaves out the inactive
  // first cell, so the second takes the first place.
  layout.Arrange();
  EXPECT_EQ(centre(cells[1]), (Vec2{290, 1260}));
}

// Under reduced motion the sway stands at the middle of its swing and a slide is where
// it goes in the frame it starts; without it both move as before.
TEST_F(WidgetsTest, ReducedMotionKeepsTheSwayStillAndTheSlideJumps) {
  // Both modes run the same steps, so the full-motion pass proves that the checks would notice
  // movement.
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    Engine e;
    Node& swayNode = e.CreateNode("Sway");
    auto& sway = swayNode.AddComponent<MovingInfinityEffect>();
    sway.scale = 50.0f;
    sway.reducedMotion = [&reduced] { return reduced; };
    Node& panel = e.CreateNode("Panel");
    panel.AddComponent<RectTransform>();
    auto& slide = panel.AddComponent<MovingAppearAnimation>();
    slide._offset = {0, -1000};
    slide._animationFrames = 10;
    slide.reducedMotion = [&reduced] { return reduced; };
    std::vector<float> xs;
    // In 0.6 seconds the sine climbs to about 0.56, which at a scale of 50 is a swing of about 28,
    // well over the 10 asked for below.
    for (int i = 0; i < 30; ++i) {
      e.RunFrame(0.02);
      xs.push_back(swayNode.LocalPosition().x);
    }
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    if (reduced) {
      EXPECT_EQ(*lo, 0.0f);
      EXPECT_EQ(*hi, 0.0f);
    } else {
      EXPECT_GT(*hi - *lo, 10.0f) << "it sways";
    }
    slide.Show();
    EXPECT_EQ(slide.IsShowed(), reduced) << "shown at once only under reduced motion";
    EXPECT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition.y, reduced ? 0.0f : -900.0f);
    e.RunFrame(DT);
    // In full motion the slide-in is only at its second step here, so Hide is ignored and the
    // panel stays. Under reduced motion Show has already finished, so Hide is accepted and takes
    // effect at once.
    slide.Hide();
    EXPECT_EQ(panel.ActiveSelf(), !reduced) << "gone at once only under reduced motion";
  }
}
