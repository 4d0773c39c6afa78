// The rewarded and interstitial controllers against a fake ad service: requests, every
// service callback, the two callback orders, the reload back-off and the singletons.
#include <gtest/gtest.h>

#include "ads/InterstitialAdsController.h"
#include "ads/RewardedAdsControler.h"
#include "platform/core/Node.h"
#include "tests/ads/AdsFixture.h"

using namespace qb;
using namespace qb::test;

namespace {

// Both ids are read during static initialisation, so TestIds has to work before main runs.
const std::string REWARDED_UNIT = TestIds().adRewardUnitId;
const std::string INTERSTITIAL_UNIT = TestIds().adInterstitialId;

// Holds both controllers uninitialised, so each test decides whether and when Init runs. Tests act
// as the ad service by raising callbacks on net, then read what came out: the loads and shows net
// recorded, the analytics events, and the two counters bumped by the requesters' callbacks.
struct Controllers : AdsFixture {
  RewardedAdsControler* rewarded = nullptr;
  InterstitialAdsController* interstitial = nullptr;
  int successes = 0, failures = 0;

  // Each controller sits on its own child node, so a test can destroy one and keep the other
  // alive.
  Controllers() {
    Node& n = e.CreateNode("Ads");
    rewarded = &n.CreateChild("Rewarded").AddComponent<RewardedAdsControler>();
    interstitial = &n.CreateChild("Interstitial").AddComponent<InterstitialAdsController>();
  }
  std::function<void()> Success() {
    return [this] { ++successes; };
  }
  std::function<void()> Failure() {
    return [this] { ++failures; };
  }
  // Returned by reference, so a test raises the very callbacks the controllers subscribed to.
  AdUnitCallbacks& R() { return net.rewarded; }
  AdUnitCallbacks& I() { return net.interstitial; }
  void RequestRewarded(const std::string& reason = "skip_level") { rewarded->CreateRewardAd(Success(), reason, Failure()); }
};

}  // namespace

// The second rewarded Init must add no load: three Init calls, two loads, in the order of the
// calls.
TEST_F(Controllers, Init_LoadsOneAdOfEachUnitOnce) {
  rewarded->Init();
  rewarded->Init();
  interstitial->Init();
  ASSERT_EQ(net.loads.size(), 2u);
  EXPECT_EQ(net.loads[0], std::make_pair(AdKind::Rewarded, REWARDED_UNIT));
  EXPECT_EQ(net.loads[1], std::make_pair(AdKind::Interstitial, INTERSTITIAL_UNIT));
}

// The service reports ready from the start, so the first two refusals can come only from the
// missing Init. No close is raised after the requests, so both loops stay open and CanShow turns
// false again.
TEST_F(Controllers, CanShow_NeedsInitReadyAndNoLoop) {
  net.ready[AdKind::Rewarded] = net.ready[AdKind::Interstitial] = true;
  EXPECT_FALSE(rewarded->CanShow());
  EXPECT_FALSE(interstitial->CanShow());
  rewarded->Init();
  interstitial->Init();
  EXPECT_TRUE(rewarded->CanShow());
  EXPECT_TRUE(interstitial->CanShow());
  RequestRewarded();
  interstitial->CreateInterstitialAd(nullptr, "level_transition", nullptr);
  EXPECT_FALSE(rewarded->CanShow());
  EXPECT_FALSE(interstitial->CanShow());
}

// The closing of a rewarded ad: the requester is paid only for a reported reward, and
// the watch result says whether the ad was clicked at any time before it closed.
struct RewardedEnding {
  // Becomes part of the generated test name, so it may hold only letters, digits and underscores.
  const char* name;
  bool click;
  bool reward;
  int successes;
  // The last field of the expected watch event.
  const char* watch;
};

class RewardedEndings : public Controllers, public ::testing::WithParamInterface<RewardedEnding> {};

// The request itself yields the available and started events, and the close adds the watch event.
// Payment and watch result are independent: ClickedAndClosedEarly pays nothing yet reports
// clicked, while Watched pays once and reports watched.
TEST_P(RewardedEndings, PayOnlyForTheRewardAndReportTheClick) {
  const RewardedEnding& c = GetParam();
  rewarded->Init();
  net.ready[AdKind::Rewarded] = true;
  RequestRewarded("skip_level");
  ASSERT_EQ(net.shows.size(), 1u);
  R().displayed.Raise(REWARDED_UNIT, AdInfo{});
  R().revenuePaid.Raise(REWARDED_UNIT, AdInfo{});
  if (c.click) R().clicked.Raise(REWARDED_UNIT, AdInfo{});
  if (c.reward) R().rewardReceived.Raise(REWARDED_UNIT, AdReward{}, AdInfo{});
  // The reward callback alone must not pay; the controller has to remember it until hidden
  // arrives.
  EXPECT_EQ(successes, 0) << "nothing is paid before the ad closes";
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});

  EXPECT_EQ(successes, c.successes);
  EXPECT_EQ(failures, 0);
  // Comparing the whole list pins order and count, which also shows that the displayed and
  // revenuePaid callbacks send no event of their own.
  std::vector<std::string> expected = {"video_ads_available:rewarded:skip_level:success",
                                       "video_ads_started:rewarded:skip_level:start",
                                       std::string("video_ads_watch:rewarded:skip_level:") + c.watch};
  EXPECT_EQ(analytics.Summary(), expected);
  EXPECT_EQ(analytics.sends, 0) << "video events wait for the next flush";
  // One load comes from Init and one from the close.
  EXPECT_EQ(net.LoadsOf(AdKind::Rewarded), 2) << "a closed ad is replaced at once";
  EXPECT_TRUE(rewarded->CanShow()) << "the loop is over";
}

// The four rows cover every combination of click and reward.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedEndings,
                         ::testing::Values(RewardedEnding{"Watched", false, true, 1, "watched"},
                                           RewardedEnding{"ClickedThenWatched", true, true, 1, "clicked"},
                                           RewardedEnding{"ClosedEarly", false, false, 0, "watched"},
                                           RewardedEnding{"ClickedAndClosedEarly", true, false, 0, "clicked"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both the reward and the close are doubled, yet one request pays once. The three events are
// available, started and watch; the three loads are one from Init and one per close.
TEST_F(Controllers, Rewarded_SecondCloseOfTheSameAdPaysNothingMore) {
  rewarded->Init();
  net.ready[AdKind::Rewarded] = true;
  RequestRewarded();
  R().rewardReceived.Raise(REWARDED_UNIT, AdReward{}, AdInfo{});
  R().rewardReceived.Raise(REWARDED_UNIT, AdReward{}, AdInfo{});
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(analytics.events.size(), 3u) << "the stray close sends no second watch event";
  EXPECT_EQ(net.LoadsOf(AdKind::Rewarded), 3) << "but it does start a load";
}

// The reward arrives before any request. If it were remembered into the next loop, closing that ad
// unrewarded would pay, and successes would be 1.
TEST_F(Controllers, Rewarded_RewardReportedOutsideALoopIsNotCarriedOver) {
  rewarded->Init();
  net.ready[AdKind::Rewarded] = true;
  R().rewardReceived.Raise(REWARDED_UNIT, AdReward{}, AdInfo{});
  RequestRewarded();
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});
  EXPECT_EQ(successes, 0);
}

// The first ad is never closed, so the second request meets an open loop although the service is
// ready. The single failure belongs to the second request, since the first one was shown.
TEST_F(Controllers, Rewarded_RequestWhileOnScreen_IsNotAvailable) {
  rewarded->Init();
  net.ready[AdKind::Rewarded] = true;
  RequestRewarded("skip_level");
  RequestRewarded("get_bonus");
  EXPECT_EQ(net.shows.size(), 1u);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(analytics.Summary().back(), "video_ads_available:rewarded:get_bonus:not_available");
}

// The first request passes a null failure callback and must still send its event without calling
// it. The one counted failure therefore comes from the second request.
TEST_F(Controllers, Rewarded_NotReady_IsNotAvailableWithoutAFailureCallbackToo) {
  rewarded->Init();
  rewarded->CreateRewardAd(Success(), "get_skin", nullptr);
  RequestRewarded("get_bonus");
  EXPECT_TRUE(net.shows.empty());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(analytics.Summary(), (std::vector<std::string>{"video_ads_available:rewarded:get_skin:not_available",
                                                           "video_ads_available:rewarded:get_bonus:not_available"}));
}

// Init is left out on purpose. The interstitial controller behaves differently here: without Init
// it refuses even when the service is ready.
TEST_F(Controllers, Rewarded_RequestBeforeInit_TrustsTheServicesReadiness) {
  net.ready[AdKind::Rewarded] = true;
  RequestRewarded();
  EXPECT_EQ(net.shows.size(), 1u);
}

// The two events are available and started; a watch event would make three. The failed display
// also ends the loop, so CanShow is true again.
TEST_F(Controllers, Rewarded_FailedToDisplay_CallsTheFailureAndReloadsWithoutAWatchEvent) {
  rewarded->Init();
  net.ready[AdKind::Rewarded] = true;
  RequestRewarded();
  R().displayFailed.Raise(REWARDED_UNIT, AdError{}, AdInfo{});
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(net.LoadsOf(AdKind::Rewarded), 2);
  EXPECT_TRUE(rewarded->CanShow());
}

// Each controller loads once in Init and once for each of its two stray callbacks, which makes
// three. No requester is waiting, so neither counter may move.
TEST_F(Controllers, StrayCallbacksWithoutALoop_OnlyStartALoad) {
  rewarded->Init();
  interstitial->Init();
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});
  R().displayFailed.Raise(REWARDED_UNIT, AdError{}, AdInfo{});
  I().hidden.Raise(INTERSTITIAL_UNIT, AdInfo{});
  I().displayFailed.Raise(INTERSTITIAL_UNIT, AdError{}, AdInfo{});
  EXPECT_EQ(net.LoadsOf(AdKind::Rewarded), 3);
  EXPECT_EQ(net.LoadsOf(AdKind::Interstitial), 3);
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_EQ(successes + failures, 0);
}

// Unlike a reward, a click seen before the request is carried into the next ad. Each ad sends
// three events, so the rewarded watch event is at index 2 and the interstitial one at index 5.
TEST_F(Controllers, ClickOutsideALoop_MarksTheNextClosedAdAsClicked) {
  rewarded->Init();
  interstitial->Init();
  net.ready[AdKind::Rewarded] = net.ready[AdKind::Interstitial] = true;
  R().clicked.Raise(REWARDED_UNIT, AdInfo{});
  I().clicked.Raise(INTERSTITIAL_UNIT, AdInfo{});
  RequestRewarded();
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});
  interstitial->CreateInterstitialAd(nullptr, "level_transition", nullptr);
  I().hidden.Raise(INTERSTITIAL_UNIT, AdInfo{});
  std::vector<std::string> s = analytics.Summary();
  EXPECT_EQ(s[2], "video_ads_watch:rewarded:skip_level:clicked");
  EXPECT_EQ(s[5], "video_ads_watch:interstitial:level_transition:clicked");
}

// The rewarded requester runs while its loop is still marked, so a request made from it
// is refused; the interstitial requester runs after the loop ended, so one is accepted.
TEST_F(Controllers, CallbackOrders_RewardedInsideItsLoop_InterstitialAfterIt) {
  rewarded->Init();
  interstitial->Init();
  net.ready[AdKind::Rewarded] = net.ready[AdKind::Interstitial] = true;

  // Sampled inside the callback, because after the close the watch event has been added and the
  // order could no longer be told from the count.
  std::size_t eventsWhenPaid = 0;
  rewarded->CreateRewardAd(
      [&] {
        eventsWhenPaid = analytics.events.size();
        // Made while the paid ad's loop is still marked, so it must fail: that is the one failure,
        // and the show count stays at 1.
        rewarded->CreateRewardAd(nullptr, "get_bonus", Failure());
      },
      "skip_level", nullptr);
  R().rewardReceived.Raise(REWARDED_UNIT, AdReward{}, AdInfo{});
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});
  EXPECT_EQ(eventsWhenPaid, 2u) << "paid before the watch event";
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(net.shows.size(), 1u);

  // Emptied so that the interstitial part counts its own events from zero.
  analytics.events.clear();
  std::size_t eventsWhenEnded = 0;
  interstitial->CreateInterstitialAd(
      [&] {
        eventsWhenEnded = analytics.events.size();
        // Passes no completion callback, so the chain stops after one nested request.
        interstitial->CreateInterstitialAd(nullptr, "level_transition", Failure());
      },
      "level_transition", nullptr);
  I().hidden.Raise(INTERSTITIAL_UNIT, AdInfo{});
  EXPECT_EQ(eventsWhenEnded, 2u) << "ended before the watch event";
  // One rewarded show plus two interstitial shows. The failure count stays at the 1 left by the
  // rewarded part.
  EXPECT_EQ(net.shows.size(), 3u) << "the request from the callback was shown";
  EXPECT_EQ(failures, 1);
}

// No click or reward is raised: for an interstitial, the close by itself counts as success, and it
// also triggers the second load.
TEST_F(Controllers, Interstitial_ClosedAd_RunsTheCallbackWhateverHappened) {
  interstitial->Init();
  net.ready[AdKind::Interstitial] = true;
  interstitial->CreateInterstitialAd(Success(), "level_transition", Failure());
  I().displayed.Raise(INTERSTITIAL_UNIT, AdInfo{});
  I().hidden.Raise(INTERSTITIAL_UNIT, AdInfo{});
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(analytics.Summary(), (std::vector<std::string>{"video_ads_available:interstitial:level_transition:success",
                                                           "video_ads_started:interstitial:level_transition:start",
                                                           "video_ads_watch:interstitial:level_transition:watched"}));
  EXPECT_EQ(net.LoadsOf(AdKind::Interstitial), 2);
}

// The counterpart of the rewarded request before Init: here readiness alone is not enough, and the
// request ends in the failure callback.
TEST_F(Controllers, Interstitial_NotInitialised_IsNotAvailableEvenWhenTheServiceIsReady) {
  net.ready[AdKind::Interstitial] = true;
  interstitial->CreateInterstitialAd(Success(), "level_transition", Failure());
  EXPECT_TRUE(net.shows.empty());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(analytics.Summary(), std::vector<std::string>{"video_ads_available:interstitial:level_transition:not_available"});
}

// As with a rewarded ad, the failed display sends no watch event, reloads once and frees the
// controller for the next request.
TEST_F(Controllers, Interstitial_FailedToDisplay_CallsTheFailureAndReloads) {
  interstitial->Init();
  net.ready[AdKind::Interstitial] = true;
  interstitial->CreateInterstitialAd(Success(), "level_transition", Failure());
  I().displayFailed.Raise(INTERSTITIAL_UNIT, AdError{}, AdInfo{});
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(net.LoadsOf(AdKind::Interstitial), 2);
  EXPECT_TRUE(interstitial->CanShow());
}

// Failed loads retry by method name after 2, 4, 8, 16, 32 and then 64 s of game time;
// one success resets the next delay to 2 s without cancelling a retry already planned.
class Backoff : public Controllers, public ::testing::WithParamInterface<AdKind> {
 protected:
  // Game time of each load of the kind under test; the first entry is the load made by Init.
  std::vector<double> loadTimes;
  bool failLoads = true;
  // The hook has to be in place before Init, or the first load would go unrecorded and would not
  // fail. It raises loadFailed from inside the hook, so the controller must cope with a failure
  // that arrives while it is still asking for the load.
  void SetUp() override {
    net.onLoad = [this](AdKind kind, const std::string& unit) {
      if (kind != GetParam()) return;
      loadTimes.push_back(e.GetTime().timeExact);
      if (failLoads) net.Callbacks(kind).loadFailed.Raise(unit, AdError{204, "no fill"});
    };
    if (GetParam() == AdKind::Rewarded)
      rewarded->Init();
    else
      interstitial->Init();
  }
  // Differences between neighbouring loads, so n loads give n - 1 gaps, and none or one gives an
  // empty list.
  std::vector<double> Gaps() const {
    std::vector<double> out;
    for (std::size_t i = 1; i < loadTimes.size(); ++i) out.push_back(loadTimes[i] - loadTimes[i - 1]);
    return out;
  }
};

TEST_P(Backoff, DoublesUpTo64Seconds) {
  // Counted from the first load, the retries fall at 2, 6, 14, 30, 62, 126 and 190 s. The extra
  // half second lets the last one happen and stays well short of the next, at 254 s.
  RunUntil(2 + 4 + 8 + 16 + 32 + 64 + 64 + 0.5);
  std::vector<double> gaps = Gaps();
  // The second 64 proves the cap; plain doubling would give 128 there.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  ASSERT_EQ(gaps.size(), std::size(expected));
  for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 1e-6) << "retry " << i + 1;
}

TEST_P(Backoff, OneSuccessResetsTheNextDelay) {
  // By 14.5 s the loads at 0, 2, 6 and 14 s have run, and the next is planned for 30 s.
  RunUntil(2 + 4 + 8 + 0.5);  // three failures; the next retry waits 16 s
  ASSERT_EQ(loadTimes.size(), 4u);
  // The retry is already planned; a success that arrives meanwhile does not cancel it.
  net.Callbacks(GetParam()).loaded.Raise("", AdInfo{});
  // Reaches 30.5 s, just past the planned retry. A fifth load here shows that the success did not
  // cancel it.
  RunUntil(2 + 4 + 8 + 16 + 0.5);
  ASSERT_EQ(loadTimes.size(), 5u);
  EXPECT_NEAR(loadTimes[4] - loadTimes[3], 16, 1e-6);
  // The load at 30 s failed after the success, so the next comes at 32 s; without the reset it
  // would wait until 62 s.
  RunUntil(2 + 4 + 8 + 16 + 2 + 0.5);
  ASSERT_EQ(loadTimes.size(), 6u);
  EXPECT_NEAR(loadTimes[5] - loadTimes[4], 2, 1e-6) << "the failure after the success waits 2 s";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Backoff, ::testing::Values(AdKind::Rewarded, AdKind::Interstitial),
                         [](const auto& info) { return info.param == AdKind::Rewarded ? "Rewarded" : "Interstitial"; });

// Neither controller has been initialised when Instance is first checked, so the role is claimed
// when the component is added, not in Init.
TEST_F(Controllers, Singletons_FirstLiveInstanceKeepsTheRoleUntilItGoes) {
  EXPECT_EQ(RewardedAdsControler::Instance(), rewarded);
  EXPECT_EQ(InterstitialAdsController::Instance(), interstitial);
  Node& other = e.CreateNode("Other");
  auto& secondRewarded = other.AddComponent<RewardedAdsControler>();
  auto& secondInterstitial = other.AddComponent<InterstitialAdsController>();
  secondRewarded.Init();
  secondInterstitial.Init();
  EXPECT_EQ(RewardedAdsControler::Instance(), rewarded);
  EXPECT_EQ(InterstitialAdsController::Instance(), interstitial);

  e.Destroy(&rewarded->GetNode());
  // Destroying a node takes effect as frames run, so one frame passes before the role is checked.
  Frames(1);
  // The role is not handed to the second controller still alive. It stays empty until a new
  // component is added, as the third one shows.
  EXPECT_EQ(RewardedAdsControler::Instance(), nullptr);
  EXPECT_EQ(InterstitialAdsController::Instance(), interstitial);
  secondRewarded.Init();  // already initialised: claims nothing
  EXPECT_EQ(RewardedAdsControler::Instance(), nullptr);
  Node& third = e.CreateNode("Third");
  auto& thirdRewarded = third.AddComponent<RewardedAdsControler>();
  EXPECT_EQ(RewardedAdsControler::Instance(), &thirdRewarded);
}

// The ad is on screen when its controller goes. A subscription left behind would call into a
// destroyed component; the load count of 1, from Init, shows that the later close reached nobody.
TEST_F(Controllers, DestroyedController_NoLongerHearsTheService) {
  rewarded->Init();
  net.ready[AdKind::Rewarded] = true;
  RequestRewarded();
  e.Destroy(&rewarded->GetNode());
  Frames(1);
  R().rewardReceived.Raise(REWARDED_UNIT, AdReward{}, AdInfo{});
  R().hidden.Raise(REWARDED_UNIT, AdInfo{});
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(net.LoadsOf(AdKind::Rewarded), 1);
}
