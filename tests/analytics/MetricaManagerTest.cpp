// The one sending point: the network test, the log line, and which events flush at once.
#include <gtest/gtest.h>

#include "analytics/LevelFinishEvent.h"
#include "analytics/LevelStartEvent.h"
#include "analytics/MetricaManager.h"
#include "common/ProjectMetaData.h"
#include "platform/core/DebugLog.h"
#include "platform/services/LocalReachability.h"
#include "tests/analytics/RecordingAnalytics.h"

using namespace qb;
using namespace qb::test;

namespace {

struct Metrica : ::testing::Test {
  DebugLog log;
  LocalReachability reach{true};
  RecordingAnalytics analytics;
  // Starts online with both static bindings in place; a test that needs another state changes it
  // afterwards.
  Metrica() {
    ProjectMetaData::Bind(AdProjectIds{}, &reach);
    MetricaManager::Bind(&analytics, &log);
  }
  // Bind is static and was given pointers to members that die with this fixture, so they are
  // replaced by null before the next test runs.
  ~Metrica() override {
    ProjectMetaData::Bind(AdProjectIds{}, nullptr);
    MetricaManager::Bind(nullptr, nullptr);
  }
};

// These stand at namespace scope because the lambdas in the case table capture nothing and could
// not reach fixture members.
const LevelStartEvent START(4, "4_level", 9, "medium", 1, false, "normal", "classic");
const LevelFinishEvent FINISH(4, "4_level", 9, "medium", 1, false, "normal", "classic", "leave", 12, 40, 0);

struct SendCase {
  const char* name;
  const char* event;
  bool flushed;
  // A plain function pointer, which only a lambda without captures converts to.
  void (*send)();
};

// Metrica already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Sends : public Metrica, public ::testing::WithParamInterface<SendCase> {};

}  // namespace

TEST_P(Sends, ReportTheNamedEventAndFlushOnlyLevelEvents) {
  const SendCase& c = GetParam();
  c.send();
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, c.event);
  EXPECT_EQ(analytics.sends, c.flushed ? 1 : 0);
  // The expected line is built from the JSON that was recorded, so the log must show the very text
  // that was sent.
  EXPECT_TRUE(log.Contains(std::string("[Game Analytics] ") + c.event + ": " + analytics.events[0].json));
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of characters valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Events, Sends,
    ::testing::Values(SendCase{"LevelStart", "level_start", true, [] { MetricaManager::SendLevelStartEvent(START); }},
                      SendCase{"LevelFinish", "level_finish", true, [] { MetricaManager::SendLevelFinishEvent(FINISH); }},
                      SendCase{"Available", "video_ads_available", false,
                               [] { MetricaManager::SendVideoAvailableEvent("rewarded", "skip_level", "success"); }},
                      SendCase{"Started", "video_ads_started", false,
                               [] { MetricaManager::SendVideoStartedEvent("rewarded", "skip_level", "start"); }},
                      SendCase{"Watch", "video_ads_watch", false,
                               [] { MetricaManager::SendVideoWatchEvent("rewarded", "skip_level", "watched"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Metrica, VideoEvent_CarriesItsFieldsAndTheConnection) {
  MetricaManager::SendVideoAvailableEvent("interstitial", "level_transition", "not_available");
  // The connection value is not passed by the caller; it is true here because the fixture's
  // reachability starts online. Using at(0) makes a missing event throw and fail the test instead
  // of reading past the end.
  nlohmann::json d = analytics.events.at(0).Data();
  EXPECT_EQ(d, nlohmann::json::parse(
                   R"({"ad_type":"interstitial","placement":"level_transition","result":"not_available","connection":true})"));
}

TEST_F(Metrica, Offline_EveryEventIsDroppedSilently) {
  reach.SetReachable(false);
  MetricaManager::SendLevelStartEvent(START);
  MetricaManager::SendLevelFinishEvent(FINISH);
  MetricaManager::SendVideoWatchEvent("rewarded", "skip_level", "watched");
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_EQ(analytics.sends, 0);
  // An empty log shows that the network test comes before the log line as well as before the send.
  EXPECT_TRUE(log.Lines().empty());
  reach.SetReachable(true);
  MetricaManager::SendVideoWatchEvent("rewarded", "skip_level", "watched");
  EXPECT_EQ(analytics.events.size(), 1u) << "nothing dropped comes back later";
}

TEST_F(Metrica, NoReachabilityService_CountsAsOffline) {
  // Replaces the fixture's binding while analytics stays bound, so the missing reachability
  // service alone accounts for the event not being sent.
  ProjectMetaData::Bind(AdProjectIds{}, nullptr);
  MetricaManager::SendLevelStartEvent(START);
  EXPECT_TRUE(analytics.events.empty());
}
