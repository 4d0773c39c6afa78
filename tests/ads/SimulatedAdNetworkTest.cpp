// The simulated ad network: start-up, loads, the scripted policies, the overlay's
// touches and close button, and the banner, all delivered through the frame loop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/LocalReachability.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {

constexpr double FRAME = 1.0 / 60.0;
const std::string UNIT = "0123456789abcdef";
const std::string KEY = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrstuv";

struct Network : ::testing::Test {
  Engine e;
  EventSystem events;
  LocalReachability reach{true};
  SimulatedAdNetwork net{e, &reach};
  std::vector<std::string> heard;  // "kind event @seconds"
  bool ready = false;

  Network() {
    // The overlay's words come from the strings of the language being played.
    e.GetStrings().SetLanguages({{"en", {{"ads.title", "Ad"}, {"ads.rewardIn", "Reward in {n} s"}, {"ads.close", "X"}}},
                                 {"es", {{"ads.title", "Anuncio"}, {"ads.rewardIn", "Premio en {n} s"}}}});
    e.AddModule(&events);
    e.AddModule(&net);
    for (AdKind kind : {AdKind::Rewarded, AdKind::Interstitial}) {
      AdUnitCallbacks& cb = net.Callbacks(kind);
      auto note = [this, kind](const char* what) { Note(kind, what); };
      cb.loaded.Subscribe([note](const std::string&, const AdInfo&) { note("loaded"); });
      cb.loadFailed.Subscribe([note](const std::string&, const AdError&) { note("loadFailed"); });
      cb.displayed.Subscribe([note](const std::string&, const AdInfo&) { note("displayed"); });
      cb.clicked.Subscribe([note](const std::string&, const AdInfo&) { note("clicked"); });
      cb.revenuePaid.Subscribe([note](const std::string&, const AdInfo&) { note("revenuePaid"); });
      cb.hidden.Subscribe([note](const std::string&, const AdInfo&) { note("hidden"); });
      cb.displayFailed.Subscribe([note](const std::string&, const AdError&, const AdInfo&) { note("displayFailed"); });
      cb.rewardReceived.Subscribe([note](const std::string&, const AdReward&, const AdInfo&) { note("rewardReceived"); });
    }
  }
  void Note(AdKind kind, const char* what) {
    double t = e.GetTime().timeExact;
    heard.push_back(std::string(kind == AdKind::Rewarded ? "R " : "I ") + what + " @" +
                    std::to_string(static_cast<int>(std::lround(t * 60))));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(FRAME);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
  void Initialised() {
    net.SetInitialisedCallback([this](const AdServiceConfiguration&) { ready = true; });
    net.SetSdkKey(KEY);
    net.Initialise();
    Frames(5);
    ASSERT_TRUE(ready);
  }
  void Loaded(AdKind kind) {
    net.LoadAd(kind, UNIT);
    Seconds(SimulatedAdNetwork::LOAD_DELAY_SECONDS);
    ASSERT_TRUE(net.IsAdReady(kind, UNIT));
    heard.clear();
  }
  void Tap(Node* node) {
    ASSERT_NE(node, nullptr);
    Vec2 p = node->GetComponent<RectTransform>()->ScreenRect().Center();
    e.GetInput().FingerDown(0, p);
    e.RunFrame(FRAME);
    e.GetInput().FingerUp(0);
    e.RunFrame(FRAME);
  }
  // Frame number relative to `start`, for readable expectations.
  static std::string At(const char* what, int frame) { return std::string(what) + " @" + std::to_string(frame); }
};

}  // namespace

TEST_F(Network, Initialise_AnswersAFewFramesLaterOnTheFrameLoop) {
  net.SetInitialisedCallback([this](const AdServiceConfiguration& c) { ready = c.initialised; });
  net.SetSdkKey(KEY);
  net.SetUserId("USER_ID");
  net.Initialise();
  EXPECT_FALSE(ready) << "never from inside the call";
  EXPECT_FALSE(net.IsAdReady(AdKind::Rewarded, UNIT));
  Frames(1);
  EXPECT_FALSE(ready);
  Frames(3);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(net.IsInitialised());
  EXPECT_EQ(net.UserId(), "USER_ID");
}

TEST_F(Network, Initialise_NeverLogsTheKeyInTheClear) {
  net.SetSdkKey(KEY);
  net.Initialise();
  Frames(5);
  for (const std::string& line : e.Log().Lines()) EXPECT_EQ(line.find(KEY.substr(0, 20)), std::string::npos) << line;
  EXPECT_TRUE(e.Log().Contains(SimulatedAdNetwork::MaskKey(KEY)));
  EXPECT_EQ(SimulatedAdNetwork::MaskKey(KEY), "...stuv (86 characters)");
}

TEST_F(Network, Initialise_WithoutAKey_IsRefused) {
  net.SetInitialisedCallback([this](const AdServiceConfiguration&) { ready = true; });
  net.Initialise();
  Frames(30);
  EXPECT_FALSE(ready);
  EXPECT_TRUE(e.Log().Contains("no SDK key"));
}

struct LoadCase {
  const char* name;
  bool initialise;
  bool reachable;
  AdPolicy policy;
  const char* answer;
  bool ready;
};

class Loads : public Network, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loads, AreAnsweredOnceAfterTheDelay) {
  const LoadCase& c = GetParam();
  if (c.initialise) Initialised();
  reach.SetReachable(c.reachable);
  net.SetPolicy(c.policy);
  const int start = e.GetTime().frameCount;
  net.LoadAd(AdKind::Interstitial, UNIT);
  net.SetPolicy(AdPolicy::Fill);  // the policy of the moment of the request counts
  Seconds(2);
  const int due = start + static_cast<int>(SimulatedAdNetwork::LOAD_DELAY_SECONDS * 60);
  EXPECT_EQ(heard, std::vector<std::string>{At((std::string("I ") + c.answer).c_str(), due)});
  EXPECT_EQ(net.IsAdReady(AdKind::Interstitial, UNIT), c.ready);
  EXPECT_FALSE(net.IsAdReady(AdKind::Rewarded, UNIT)) << "units are apart";
}

INSTANTIATE_TEST_SUITE_P(Cases, Loads,
                         ::testing::Values(LoadCase{"Fill", true, true, AdPolicy::Fill, "loaded", true},
                                           LoadCase{"FailDisplayStillLoads", true, true, AdPolicy::FailDisplay, "loaded", true},
                                           LoadCase{"NoFill", true, true, AdPolicy::NoFill, "loadFailed", false},
                                           LoadCase{"NoNetwork", true, false, AdPolicy::Fill, "loadFailed", false},
                                           LoadCase{"NotInitialised", false, true, AdPolicy::Fill, "loadFailed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the scripted viewer does with a shown ad, frame by frame from the show (60 per s).
struct ShowCase {
  const char* name;
  AdKind kind;
  AdPolicy policy;
  std::vector<std::pair<const char*, int>> expected;
};

class Shows : public Network, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(Shows, FollowThePolicyOfTheMomentTheyStart) {
  const ShowCase& c = GetParam();
  Initialised();
  Loaded(c.kind);
  net.SetPolicy(c.policy);
  const int start = e.GetTime().frameCount;
  net.ShowAd(c.kind, UNIT);
  EXPECT_FALSE(net.IsAdReady(c.kind, UNIT)) << "a shown ad is used up";
  net.SetPolicy(AdPolicy::Fill);
  Seconds(10);
  std::vector<std::string> expected;
  const char* prefix = c.kind == AdKind::Rewarded ? "R " : "I ";
  for (auto& [what, frame] : c.expected) expected.push_back(At((std::string(prefix) + what).c_str(), start + 1 + frame));
  EXPECT_EQ(heard, expected);
  EXPECT_FALSE(net.AdOnScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shows,
    ::testing::Values(
        ShowCase{"RewardedFill",
                 AdKind::Rewarded,
                 AdPolicy::Fill,
                 {{"displayed", 0}, {"revenuePaid", 0}, {"rewardReceived", 299}, {"hidden", 359}}},
        ShowCase{"RewardedClick",
                 AdKind::Rewarded,
                 AdPolicy::Click,
                 {{"displayed", 0}, {"revenuePaid", 0}, {"clicked", 59}, {"rewardReceived", 299}, {"hidden", 359}}},
        ShowCase{
            "RewardedEarlyClose", AdKind::Rewarded, AdPolicy::EarlyClose, {{"displayed", 0}, {"revenuePaid", 0}, {"hidden", 59}}},
        ShowCase{"RewardedFailDisplay", AdKind::Rewarded, AdPolicy::FailDisplay, {{"displayFailed", 0}}},
        ShowCase{
            "InterstitialFill", AdKind::Interstitial, AdPolicy::Fill, {{"displayed", 0}, {"revenuePaid", 0}, {"hidden", 239}}},
        ShowCase{"InterstitialEarlyClose",
                 AdKind::Interstitial,
                 AdPolicy::EarlyClose,
                 {{"displayed", 0}, {"revenuePaid", 0}, {"hidden", 59}}},
        ShowCase{"InterstitialFailDisplay", AdKind::Interstitial, AdPolicy::FailDisplay, {{"displayFailed", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Network, Show_WithoutAReadyAd_FailsToDisplay) {
  Initialised();
  net.ShowAd(AdKind::Rewarded, UNIT);
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{At("R displayFailed", e.GetTime().frameCount)});
  EXPECT_FALSE(net.AdOnScreen());
}

TEST_F(Network, OneAdAtATime) {
  Initialised();
  Loaded(AdKind::Rewarded);
  Loaded(AdKind::Interstitial);
  net.ShowAd(AdKind::Interstitial, UNIT);
  EXPECT_FALSE(net.IsAdReady(AdKind::Rewarded, UNIT)) << "nothing can be shown over an ad";
  net.ShowAd(AdKind::Rewarded, UNIT);
  Frames(1);
  EXPECT_EQ(heard.back().rfind("R displayFailed", 0), 0u);
  EXPECT_EQ(net.AdOnScreen(), AdKind::Interstitial);
}

TEST_F(Network, Overlay_IsDrawnAboveTheGameAndTakesItsTouches) {
  Node& game = e.CreateNode("GameCanvas");
  game.AddComponent<Canvas>().sortingOrder = 100;
  Node& under = game.CreateChild("Under");
  under.AddComponent<RectTransform>().Stretch();
  under.AddComponent<Image>();
  int gameClicks = 0;
  under.AddComponent<Button>().onClick.Subscribe([&] { ++gameClicks; });

  Initialised();
  Loaded(AdKind::Rewarded);
  net.ShowAd(AdKind::Rewarded, UNIT);
  Frames(1);
  std::vector<Graphic*> order = EventSystem::DrawOrder(e);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back()->GetNode().GetComponentInParent<Canvas>()->sortingOrder, SimulatedAdNetwork::SORTING_ORDER);

  heard.clear();
  Tap(net.AdPanelNode());
  EXPECT_EQ(gameClicks, 0);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].rfind("R clicked", 0), 0u) << "a tap on the ad is a click";
}

TEST_F(Network, Overlay_ShowsTitleCountdownCallToActionAndClose) {
  Initialised();
  Loaded(AdKind::Rewarded);
  net.ShowAd(AdKind::Rewarded, UNIT);
  Frames(1);
  Node* panel = net.AdPanelNode();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Find("Title")->GetComponent<Text>()->text, "Ad");
  EXPECT_EQ(panel->Find("Countdown")->GetComponent<Text>()->text, "Reward in 5 s");
  EXPECT_EQ(panel->Find("Close/X")->GetComponent<Text>()->text, "X");
  EXPECT_NE(panel->Find("CallToAction"), nullptr);
  Seconds(2);
  EXPECT_EQ(panel->Find("Countdown")->GetComponent<Text>()->text, "Reward in 3 s");
  e.GetStrings().Use("es");
  Frames(1);
  EXPECT_EQ(panel->Find("Title")->GetComponent<Text>()->text, "Anuncio");
  EXPECT_EQ(panel->Find("Countdown")->GetComponent<Text>()->text, "Premio en 3 s");
  Rect screen = panel->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(screen.width, static_cast<float>(e.GetInput().ScreenWidth()));
  EXPECT_FLOAT_EQ(screen.height, static_cast<float>(e.GetInput().ScreenHeight()));
}

TEST_F(Network, RewardedCloseButton_WorksOnlyOnceTheRewardIsEarned) {
  Initialised();
  Loaded(AdKind::Rewarded);
  net.ShowAd(AdKind::Rewarded, UNIT);
  Seconds(2);
  heard.clear();
  Tap(net.CloseButtonNode());
  EXPECT_TRUE(heard.empty()) << "closing before the reward is not offered";
  EXPECT_EQ(net.AdOnScreen(), AdKind::Rewarded);
  Seconds(3.2);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].rfind("R rewardReceived", 0), 0u);
  Tap(net.CloseButtonNode());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].rfind("R hidden", 0), 0u);
  EXPECT_FALSE(net.AdOnScreen());
  Seconds(3);
  EXPECT_EQ(heard.size(), 2u) << "one ad, one reward, one close";
}

TEST_F(Network, InterstitialCloseButton_WorksAtOnce) {
  Initialised();
  Loaded(AdKind::Interstitial);
  net.ShowAd(AdKind::Interstitial, UNIT);
  Frames(6);
  heard.clear();
  Tap(net.CloseButtonNode());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].rfind("I hidden", 0), 0u);
  EXPECT_FALSE(net.AdOnScreen());
  EXPECT_EQ(net.CloseButtonNode(), nullptr);
}

TEST_F(Network, Banner_IsAStripAtTheBottomShownWhenAsked) {
  Initialised();
  net.SetBannerWidth(UNIT, 500.0f);
  net.CreateBanner(UNIT, BannerPosition::BottomCenter);
  Frames(1);
  EXPECT_FALSE(net.BannerShown()) << "created hidden";
  net.ShowBanner(UNIT);
  Frames(1);
  ASSERT_TRUE(net.BannerShown());
  Rect r = net.BannerNode()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(r.y, 0.0f);
  EXPECT_NEAR(r.Center().x, e.GetInput().ScreenWidth() / 2.0f, 0.01f);
  EXPECT_GT(r.width, r.height * 4) << "a strip";
  EXPECT_LT(r.height, e.GetInput().ScreenHeight() * 0.15f);
}

TEST(AdPolicyWords, ParseTheDriversWords) {
  EXPECT_EQ(SimulatedAdNetwork::ParsePolicy("fill"), AdPolicy::Fill);
  EXPECT_EQ(SimulatedAdNetwork::ParsePolicy("early-close"), AdPolicy::EarlyClose);
  EXPECT_EQ(SimulatedAdNetwork::ParsePolicy("click"), AdPolicy::Click);
  EXPECT_EQ(SimulatedAdNetwork::ParsePolicy("no-fill"), AdPolicy::NoFill);
  EXPECT_EQ(SimulatedAdNetwork::ParsePolicy("fail-display"), AdPolicy::FailDisplay);
  EXPECT_EQ(SimulatedAdNetwork::ParsePolicy("Fill"), std::nullopt);
  EXPECT_EQ(SimulatedAdNetwork::ParsePolicy(""), std::nullopt);
}
