// The window manager and the three windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Player.h"
#include "effects/MovingAppearAnimation.h"
#include "effects/ToggleSwitchable.h"
#include "level/EndGameController.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Services.h"
#include "platform/services/BrowserHeadless.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/ui/FakeLevel.h"
#include "ui/EndGameView.h"
#include "ui/WindowSettings.h"
#include "ui/WindowStore.h"
#include "ui/WindowsManager.h"

using namespace qb;

namespace {

// A window that writes what is done to it.
struct RecordingWindow : UiWindow {
  std::string name;
  std::vector<std::string>* journal = nullptr;
  void OpenWindow(const WindowArgs&) override { journal->push_back("open " + name); }
  void CloseWindow() override { journal->push_back("close " + name); }
};

// The economy tests' small scene (a wallet on a memory store, a canvas, taps), with the
// window manager on it.
struct WindowsTest : qb::test::EconomyFixture {
  WindowsManager* manager = nullptr;
  std::vector<std::string> journal;

  void SetUp() override {
    EconomyFixture::SetUp();
    manager = &engine.CreateNode("Windows").AddComponent<WindowsManager>();
  }
  RecordingWindow* Recording(const std::string& name) {
    auto& w = engine.CreateNode(name).AddComponent<RecordingWindow>();
    w.name = name;
    w.journal = &journal;
    return &w;
  }
};

}  // namespace

TEST_F(WindowsTest, OpeningByNameClosesEveryOtherEntryFirst) {
  RecordingWindow* a = Recording("a");
  RecordingWindow* b = Recording("b");
  RecordingWindow* dup = Recording("dup");
  manager->windows = {{"a", a}, {"empty", nullptr}, {"b", b}, {"a", dup}};
  int opened = 0, closed = 0;
  manager->OnWindowOpen.Subscribe([&] { ++opened; });
  manager->OnWindowClose.Subscribe([&] { ++closed; });

  manager->OpenWindow("a");
  // The first entry named "a" opens; the second one is closed like any other.
  EXPECT_EQ(journal, (std::vector<std::string>{"close b", "close dup", "open a"}));
  EXPECT_EQ(manager->current, a);
  EXPECT_EQ(manager->CurrentWindowName(), "a");
  EXPECT_EQ(opened, 1);

  journal.clear();
  manager->OpenWindow("A");  // names compare exactly
  manager->OpenWindow("missing");
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(manager->current, a);
  EXPECT_EQ(opened, 1);

  manager->OpenWindow("empty");  // an entry without a window still becomes current
  EXPECT_EQ(manager->current, nullptr);
  EXPECT_FALSE(manager->CurrentWindowName());
  journal.clear();

  manager->OpenWindow("b");
  manager->CloseWindow();
  EXPECT_EQ(journal.back(), "close b");
  EXPECT_EQ(manager->current, nullptr);
  EXPECT_EQ(closed, 1);
  manager->CloseWindow();  // nothing current: nothing happens
  EXPECT_EQ(closed, 1);
}

TEST_F(WindowsTest, CloseAllHidesEverythingButKeepsTheCurrentWindow) {
  RecordingWindow* a = Recording("a");
  RecordingWindow* b = Recording("b");
  manager->windows = {{"a", a}, {"b", b}};
  int closed = 0;
  manager->OnWindowClose.Subscribe([&] { ++closed; });
  manager->OpenWindow("b");
  journal.clear();
  manager->CloseAllWindow();
  EXPECT_EQ(journal, (std::vector<std::string>{"close a", "close b"}));
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(manager->current, b);
  manager->CloseWindow("b");  // closing by name does nothing
  EXPECT_EQ(manager->current, b);
  manager->CloseWindow();
  EXPECT_EQ(journal.back(), "close b");
  EXPECT_EQ(closed, 1);
}

TEST_F(WindowsTest, StoreWindowSlidesAndWritesItsLinesWheneverAnotherOpens) {
  Node& storeNode = UiNode(*canvas, "StoreWindow");
  auto& store = storeNode.AddComponent<WindowStore>();
  Node& panel = UiNode(storeNode, "Panel");
  auto& slide = panel.AddComponent<MovingAppearAnimation>();
  slide._offset = {0, -2000};
  slide._animationFrames = 3;
  panel.SetActive(false);
  store._appearAnimation = &slide;
  store._touchBlocker = &UiNode(storeNode, "TouchBlocker");
  RecordingWindow* other = Recording("other");
  manager->windows = {{"store", &store}, {"other", other}};

  manager->OpenWindow("other");
  EXPECT_TRUE(engine.Log().Contains("[Store] Close store."));
  EXPECT_FALSE(panel.ActiveSelf());
  manager->OpenWindow("store");
  EXPECT_TRUE(engine.Log().Contains("[Store] Open store."));
  EXPECT_TRUE(panel.ActiveSelf());
  // Closing during the slide-in: the panel ignores it, the manager forgets the store.
  manager->CloseWindow();
  EXPECT_EQ(manager->current, nullptr);
  Frames(5);
  EXPECT_TRUE(slide.IsShowed());
  manager->OpenWindow("other");
  Frames(5);
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(WindowsTest, SettingsShowTheStoredSwitchesAndReachThePlayerOnlyWhileOpen) {
  prefs.SetInt("SettingsVibro", 0);
  MakePlayer();
  BrowserHeadless browser(engine.Log());
  engine.GetServices().browser = &browser;
  Node& node = UiNode(*canvas, "Settings", {0, 0}, {1080, 1920});
  auto& window = node.AddComponent<WindowSettings>();
  auto makeToggle = [&](const char* name, Vec2 pos) {
    Node& t = UiNode(node, name, pos, {200, 100});
    t.AddComponent<Image>();
    auto& toggle = t.AddComponent<ToggleSwitchable>();
    toggle._activeMark = &UiNode(t, "On");
    toggle._inactiveMark = &UiNode(t, "Off");
    return &toggle;
  };
  window.vibroToggle = makeToggle("Vibro", {0, 300});
  window.sfxToggle = makeToggle("Sfx", {0, 0});
  window.reducedMotionToggle = makeToggle("Motion", {0, -150});
  Node& privacy = UiNode(node, "Privacy", {0, -300}, {400, 100});
  privacy.AddComponent<Image>();
  window._privacyBtn = &privacy.AddComponent<Button>();
  window._privacyPolicyUrl = "https://quorble.example.com/privacy";
  node.SetActive(false);
  manager->windows = {{"settings", &window}};
  Frames(1);  // the settings load before their first frame

  manager->OpenWindow("settings");
  EXPECT_TRUE(node.ActiveSelf());
  EXPECT_FALSE(window.vibroToggle->IsOn());
  EXPECT_TRUE(window.sfxToggle->IsOn());
  EXPECT_FALSE(window.reducedMotionToggle->IsOn());

  Tap(window.vibroToggle->GetNode());
  EXPECT_TRUE(Player::Singletone->Settings()->VibroValue());
  EXPECT_EQ(prefs.GetInt("SettingsVibro"), 1);
  Tap(window.reducedMotionToggle->GetNode());
  EXPECT_TRUE(Player::Singletone->Settings()->ReducedMotionValue());
  EXPECT_EQ(prefs.GetInt("ReducedMotion"), 1);
  Tap(privacy);
  EXPECT_EQ(browser.Opened(), 1);
  EXPECT_TRUE(engine.Log().Contains("[Browser] Open https://quorble.example.com/privacy"));

  manager->CloseWindow();
  EXPECT_FALSE(node.ActiveSelf());
  // Closed: the toggle no longer reaches the settings, the link no longer opens.
  window.vibroToggle->OnPointerClick({});
  window.reducedMotionToggle->OnPointerClick({});
  window._privacyBtn->onClick.Raise();
  EXPECT_TRUE(Player::Singletone->Settings()->VibroValue());
  EXPECT_TRUE(Player::Singletone->Settings()->ReducedMotionValue());
  EXPECT_EQ(browser.Opened(), 1);

  // Opening again shows what is stored, and opening twice adds no second listener.
  Player::Singletone->Settings()->ActionSetValueSfxSettings.Raise(false);
  manager->OpenWindow("settings");
  manager->OpenWindow("settings");
  EXPECT_TRUE(window.vibroToggle->IsOn());
  EXPECT_FALSE(window.sfxToggle->IsOn());
  EXPECT_EQ(window.sfxToggle->OnValueChanged.Count(), 1u);
  EXPECT_TRUE(window.reducedMotionToggle->IsOn()) << "the stored switch, not what a click on the closed window left";
  EXPECT_EQ(window.reducedMotionToggle->OnValueChanged.Count(), 1u);
}

TEST_F(WindowsTest, EndWindowCountsUpCreditsOnTheFrameAfterTheLastStepThenOffersContinue) {
  Player& player = MakePlayer();
  auto& result = engine.CreateNode("Result").AddComponent<EndGameController>();
  result.EndGame(false);  // a skip: 10 coins, and the first end ever gives the start bonus
  ASSERT_EQ(result.VictoryMoney(), 10);

  Node& node = engine.CreateNode("EndGame");
  auto& view = node.AddComponent<EndGameView>();
  Node& panel = UiNode(*canvas, "Panel");
  view._window = &panel;
  view._endGameController = &result;
  qb::test::FakeLevel level;
  view._manager = &level;
  view._moneyCount = &UiNode(panel, "Money").AddComponent<Text>();
  view._bombAdded = &UiNode(panel, "Bombs").AddComponent<Text>();
  view._lampsAdded = &UiNode(panel, "Lamps").AddComponent<Text>();
  Node& next = UiNode(panel, "Continue");
  view._nextLevelButton = &next.AddComponent<Button>();
  panel.SetActive(false);
  Frames(1);

  manager->windows = {{"endgame", &view}};
  manager->OpenWindow("endgame", {result.VictoryMoney()});
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_FALSE(next.ActiveSelf());
  EXPECT_FALSE(view._bombAdded->GetNode().ActiveSelf());
  // Step 1 runs in the opening frame; 0.2 coins a step truncates to 0 every time.
  for (int frame = 0; frame < 50; ++frame) {
    EXPECT_EQ(view._moneyCount->text, "+0") << frame;
    EXPECT_EQ(player.PlayerStuct().playerMoney, 30) << frame;
    Frames(1);
  }
  EXPECT_EQ(view._moneyCount->text, "+10");
  EXPECT_EQ(player.PlayerStuct().playerMoney, 40);
  EXPECT_EQ(prefs.GetInt("PlayerMoney"), 40);  // stored with the credit

  // Closing hides the panel only; the routine goes on.
  manager->CloseWindow();
  Frames(41);
  EXPECT_FALSE(view._bombAdded->GetNode().ActiveSelf());
  Frames(1);  // 0.7 s = 42 frames
  EXPECT_TRUE(view._bombAdded->GetNode().ActiveSelf());
  EXPECT_EQ(view._bombAdded->text, "+1");
  EXPECT_EQ(view._lampsAdded->text, "+1");
  EXPECT_FALSE(next.ActiveSelf());
  Frames(42);
  EXPECT_TRUE(next.ActiveSelf());
  EXPECT_EQ(player.PlayerStuct().playerMoney, 40);  // paid once
}
