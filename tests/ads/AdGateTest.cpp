// The ad gate (interstitial clock, ad-error message), the ad start-up with the banner,
// and the social-network start-up.
#include <gtest/gtest.h>

#include "ads/AdAdapterController.h"
#include "ads/AdsInitializer.h"
#include "ads/BannerController.h"
#include "ads/FaceBookInitializer.h"
#include "ads/InterstitialAdsController.h"
#include "ads/RewardedAdsControler.h"
#include "level/ButtonTapTopPlay.h"
#include "platform/core/Node.h"
#include "platform/services/LocalSocialService.h"
#include "tests/ads/AdsFixture.h"

using namespace qb;
using namespace qb::test;

namespace {

const std::string REWARDED_UNIT = TestIds().adRewardUnitId;
const std::string INTERSTITIAL_UNIT = TestIds().adInterstitialId;

// Wires the gate to a real button, a canvas to put messages on and both controllers, all
// initialised. Only the interstitial is marked ready, so a rewarded request fails unless the test
// sets its readiness first.
struct Gate : AdsFixture {
  Node* mainCanvas = nullptr;
  ButtonTapTopPlay* button = nullptr;
  AdAdapterController* gate = nullptr;
  RewardedAdsControler* rewarded = nullptr;
  InterstitialAdsController* interstitial = nullptr;
  int successes = 0, failures = 0;

  Gate() {
    mainCanvas = &e.CreateNode("Canvas");
    mainCanvas->SetTag("MainCanvas");
    button = &mainCanvas->CreateChild("Start").AddComponent<ButtonTapTopPlay>();
    Node& ads = e.CreateNode("Ads");
    rewarded = &ads.CreateChild("Rewarded").AddComponent<RewardedAdsControler>();
    interstitial = &ads.CreateChild("Interstitial").AddComponent<InterstitialAdsController>();
    gate = &ads.CreateChild("Gate").AddComponent<AdAdapterController>();
    // The gate gets the address of the button's event, so raising OnTap in a test is what starts
    // its clock.
    gate->_buttonToPlay = &button->OnTap;
    // The odd position is deliberate: a message later found at the origin must have been moved
    // there by the gate, not left as the template built it.
    gate->_adErrorPrefab = ObjectTemplate{"AdError", [](Node& root) { root.SetLocalPosition({5, 6, 7}); }};
    gate->Init();
    rewarded->Init();
    interstitial->Init();
    net.ready[AdKind::Interstitial] = true;
  }
  // Counts messages directly under the main canvas, leaving out those already destroyed but not
  // yet removed.
  int Messages() const {
    int n = 0;
    for (Node* c : mainCanvas->Children()) n += c->Name() == "AdError" && !c->IsDestroyed();
    return n;
  }
};

}  // namespace

// The first tap at 10 s plus the 90 s delay gives 100 s. If the tap at 50 s restarted the clock,
// the gate would stay shut until 140 s.
TEST_F(Gate, InterstitialClock_StartsAtTheFirstTapAndPassesExactlyAtTheDelay) {
  RunUntil(10.0);
  button->OnTap.Raise();
  RunUntil(50.0);
  button->OnTap.Raise();  // later taps do not move the clock
  RunUntil(100.0 - FRAME);
  EXPECT_FALSE(gate->CanShowInterstitial()) << "one frame before the delay is over";
  Frames(1);
  EXPECT_TRUE(gate->CanShowInterstitial()) << "exactly 90 s after the first tap";
  EXPECT_FALSE(gate->FirstGameForPlayer());
  EXPECT_NEAR(gate->StartTime(), 10.0, 1e-9);
}

TEST_F(Gate, InterstitialClock_BeforeAnyTapCountsFromTheApplicationsStart) {
  RunUntil(90.0 - FRAME);
  EXPECT_FALSE(gate->CanShowInterstitial());
  Frames(1);
  EXPECT_TRUE(gate->CanShowInterstitial());
}

// At 91 s the delay is over, so each refusal has another cause: first no ad is ready, then one is
// ready but the open loop blocks it.
TEST_F(Gate, InterstitialGate_AfterTheDelayStillNeedsAnAdToShow) {
  RunUntil(91.0);
  net.ready[AdKind::Interstitial] = false;
  EXPECT_FALSE(gate->CanShowInterstitial());
  net.ready[AdKind::Interstitial] = true;
  interstitial->CreateInterstitialAd(nullptr, "level_transition", nullptr);
  EXPECT_FALSE(gate->CanShowInterstitial()) << "an interstitial is on screen";
}

// No time has been run, so the delay cannot have passed, yet the first request is shown. The
// second fails because nothing is ready, and unlike a failed rewarded request it puts up no
// message.
TEST_F(Gate, TryShowInterstitial_ForwardsWithoutTheDelayOrAMessage) {
  gate->TryShowInterstitial([this] { ++successes; }, "level_transition", [this] { ++failures; });
  EXPECT_EQ(net.shows.size(), 1u) << "callers test the delay themselves";
  net.interstitial.hidden.Raise(INTERSTITIAL_UNIT, AdInfo{});
  EXPECT_EQ(successes, 1);
  net.ready[AdKind::Interstitial] = false;
  gate->TryShowInterstitial([this] { ++successes; }, "level_transition", [this] { ++failures; });
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Messages(), 0);
}

TEST_F(Gate, RewardedThatCannotShow_PutsOneMessagePerRequestThenCallsTheFailure) {
  // Starts at -1 so that a failure callback that never ran is told apart from one that saw no
  // message.
  int messagesSeenByFailure = -1;
  gate->TryShowRewardAd([this] { ++successes; }, "get_bonus", [&] { messagesSeenByFailure = Messages(); });
  gate->TryShowRewardAd([this] { ++successes; }, "skip_level");
  EXPECT_EQ(messagesSeenByFailure, 1) << "the message is up before the caller's failure runs";
  EXPECT_EQ(Messages(), 2);
  EXPECT_EQ(successes, 0);
  for (Node* c : mainCanvas->Children())
    if (c->Name() == "AdError") {
      EXPECT_EQ(c->LocalPosition(), Vec3(0, 0, 0));
    }
}

// The service stays marked ready, so the open first ad is what refuses the second request.
TEST_F(Gate, RewardedWhileAnotherIsOnScreen_ShowsTheMessage) {
  net.ready[AdKind::Rewarded] = true;
  gate->TryShowRewardAd([this] { ++successes; }, "skip_level");
  EXPECT_EQ(Messages(), 0);
  gate->TryShowRewardAd([this] { ++successes; }, "get_bonus");
  EXPECT_EQ(Messages(), 1);
}

// A display failure gives the message and the failure callback. The second ad closes without a
// reward, which is the player's choice and not an error: both counts stay at 1 and nothing is
// paid.
TEST_F(Gate, RewardedFailingToDisplay_ShowsTheMessage_ClosedEarlyDoesNot) {
  net.ready[AdKind::Rewarded] = true;
  gate->TryShowRewardAd([this] { ++successes; }, "skip_level", [this] { ++failures; });
  net.rewarded.displayFailed.Raise(REWARDED_UNIT, AdError{}, AdInfo{});
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(failures, 1);
  gate->TryShowRewardAd([this] { ++successes; }, "skip_level", [this] { ++failures; });
  net.rewarded.hidden.Raise(REWARDED_UNIT, AdInfo{});
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
}

TEST_F(Gate, RewardedWatched_PaysTheCallerOnly) {
  net.ready[AdKind::Rewarded] = true;
  gate->TryShowRewardAd([this] { ++successes; }, "skip_level", [this] { ++failures; });
  net.rewarded.rewardReceived.Raise(REWARDED_UNIT, AdReward{}, AdInfo{});
  net.rewarded.hidden.Raise(REWARDED_UNIT, AdInfo{});
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(Messages(), 0);
}

TEST_F(Gate, NoMainCanvas_TheFailureStillRuns) {
  // The canvas still exists but no longer carries the tag, so the gate finds no place for the
  // message. It logs that and must still run the caller's failure.
  mainCanvas->SetTag("Untagged");
  gate->TryShowRewardAd(nullptr, "get_bonus", [this] { ++failures; });
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Messages(), 0);
  EXPECT_TRUE(e.Log().Contains("ad-error message"));
}

namespace {

// Build is a separate step, not a constructor, so a test can change the network state before the
// initializer starts.
struct StartUp : AdsFixture {
  AdsInitializer* initializer = nullptr;
  RewardedAdsControler* rewarded = nullptr;
  InterstitialAdsController* interstitial = nullptr;
  void Build() {
    e.BeginBuild();
    Node& ads = e.CreateNode("Ads");
    rewarded = &ads.CreateChild("Rewarded").AddComponent<RewardedAdsControler>();
    interstitial = &ads.CreateChild("Interstitial").AddComponent<InterstitialAdsController>();
    auto& banner = ads.CreateChild("Banner").AddComponent<BannerController>();
    initializer = &ads.CreateChild("Init").AddComponent<AdsInitializer>();
    // The references can be set only after the components exist, and are filled in before EndBuild
    // closes the build.
    initializer->_rewardedAds = rewarded;
    initializer->_interstitialAds = interstitial;
    initializer->_bannerAd = &banner;
    e.EndBuild();
  }
};

}  // namespace

// Nothing may load until FinishInitialising answers. Then the rewarded ad loads before the
// interstitial, and the exact call list fixes the banner's order: width, create, show.
TEST_F(StartUp, WithANetwork_StartsTheServiceThenTheControllersAndTheBanner) {
  Build();
  EXPECT_EQ(net.initialiseCalls, 1);
  EXPECT_EQ(net.sdkKey, TestIds().applovinSdkKey);
  EXPECT_EQ(net.userId, "USER_ID");
  EXPECT_TRUE(net.loads.empty()) << "nothing loads before the service is ready";
  EXPECT_FALSE(e.Log().Contains("[ADS] Ads initialized!"));

  net.FinishInitialising();
  EXPECT_TRUE(e.Log().Contains("[ADS] Ads initialized!"));
  ASSERT_EQ(net.loads.size(), 2u);
  EXPECT_EQ(net.loads[0].first, AdKind::Rewarded);
  EXPECT_EQ(net.loads[1].first, AdKind::Interstitial);
  const std::string banner = TestIds().adBannerId;
  EXPECT_EQ(net.calls, (std::vector<std::string>{"width " + banner + " 500", "create " + banner + " bottom", "show " + banner}));
}

// The network is looked at once, at start-up. No callback is registered then, so finishing later
// reaches nobody, and the interstitial controller, never initialised, refuses even with an ad
// ready.
TEST_F(StartUp, WithoutANetwork_NothingStartsAndConnectingLaterChangesNothing) {
  reach.SetReachable(false);
  Build();
  EXPECT_EQ(net.initialiseCalls, 0);
  EXPECT_FALSE(net.initialisedCallback);
  reach.SetReachable(true);
  Frames(10);
  net.FinishInitialising();
  EXPECT_TRUE(net.loads.empty());
  EXPECT_TRUE(net.calls.empty());
  net.ready[AdKind::Interstitial] = true;
  EXPECT_FALSE(interstitial->CanShow());
}

TEST_F(StartUp, DestroyedBeforeTheServiceIsReady_IsNotCalledBack) {
  Build();
  // Destroys the whole Ads node through the initializer's parent, so the controllers and banner go
  // too. The emptied callback shows that the initializer withdrew it.
  e.Destroy(initializer->GetNode().Parent());
  Frames(1);
  EXPECT_FALSE(net.initialisedCallback);
}

namespace {

// The engine is declared first because the social service takes its log while being constructed.
struct Social : ::testing::Test {
  Engine e;
  LocalSocialService social{&e.Log()};
  Social() {
    e.GetServices().social = &social;
    e.AddModule(&social);
  }
  void Create() { e.CreateNode("Social").AddComponent<FaceBookInitializer>(); }
};

}  // namespace

TEST_F(Social, Fresh_InitialisesOnTheFrameLoopThenActivates) {
  Create();
  EXPECT_EQ(social.Activations(), 0) << "initialisation answers later";
  e.RunFrame(FRAME);
  EXPECT_EQ(social.Activations(), 1);
  EXPECT_TRUE(e.Log().Contains("[Social] App activated"));
}

// The service is initialised and given a frame to answer before the component exists. Activation
// must then happen during Create, with no further frame run.
TEST_F(Social, AlreadyInitialised_ActivatesAtOnce) {
  social.Initialise(nullptr);
  e.RunFrame(FRAME);
  Create();
  EXPECT_EQ(social.Activations(), 1);
}

TEST_F(Social, FailedInitialisation_IsLoggedAndTheGameGoesOn) {
  social.SetFailInitialisation(true);
  Create();
  e.RunFrame(FRAME);
  EXPECT_EQ(social.Activations(), 0);
  EXPECT_TRUE(e.Log().Contains("Failed to Initialize the Facebook SDK"));
}

namespace {
// Starts the social start-up after the frame's service tick and destroys it in the same
// frame, so that the answer comes when the component is already gone.
struct LateSpawner : Component {
  // LateUpdate runs every frame; this limits the spawning to the first.
  bool done = false;
  void LateUpdate() override {
    if (done) return;
    done = true;
    Node& n = GetEngine().CreateNode("Social");
    n.AddComponent<FaceBookInitializer>();
    GetEngine().Destroy(&n);
  }
};
}  // namespace

TEST_F(Social, DestroyedBeforeTheAnswer_IsNotCalledBack) {
  e.CreateNode("Spawner").AddComponent<LateSpawner>();
  e.RunFrame(FRAME);
  // The first frame creates and destroys the component; the second lets the service answer.
  // IsInitialised confirms that the answer came, so zero activations means it was not passed on,
  // not that it is still pending.
  e.RunFrame(FRAME);
  EXPECT_EQ(social.Activations(), 0);
  EXPECT_TRUE(social.IsInitialised());
}
