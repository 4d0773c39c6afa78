// The level reports: what level_start and level_finish carry, read from the saved
// counters, the level result and the time between the two.
#include <gtest/gtest.h>

#include <cmath>

#include "analytics/GameAnalyticsController.h"
#include "analytics/MetricaManager.h"
#include "common/GlobalData.h"
#include "common/ProjectMetaData.h"
#include "deformation/TestDeform.h"
#include "level/EndGameController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/services/LocalReachability.h"
#include "tests/analytics/RecordingAnalytics.h"

using namespace qb;
using namespace qb::test;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The level controller and the result keeper are only the event source and the result
// here: they are built but never woken, so that none of their own start-up runs.
struct LevelReports : ::testing::Test {
  Engine e;
  MemoryPrefs prefs;
  LocalReachability reach{true};
  RecordingAnalytics analytics;
  QuorbleManager* manager = nullptr;
  EndGameController* result = nullptr;
  TestDeform* strikes = nullptr;
  GameAnalyticsController* reports = nullptr;

  // MetricaManager and ProjectMetaData are reached through static Bind calls, so both are bound
  // before a report can be sent. The controller's two references are assigned before Init is
  // called by hand, because the tests count on the manager's events reaching it from then on.
  LevelReports() {
    e.GetServices().prefs = &prefs;
    e.GetServices().analytics = &analytics;
    e.GetServices().reachability = &reach;
    ProjectMetaData::Bind(AdProjectIds{}, &reach);
    MetricaManager::Bind(&analytics, &e.Log());
    e.BeginBuild();
    Node& n = e.CreateNode("Level");
    manager = &n.AddComponent<QuorbleManager>();
    result = &n.AddComponent<EndGameController>();
    strikes = &n.AddComponent<TestDeform>();
    result->_deformController = strikes;
    reports = &e.CreateNode("Analytics").AddComponent<GameAnalyticsController>();
    reports->_manager = manager;
    reports->_endGameController = result;
    reports->Init();
  }
  // The static bindings hold addresses of this fixture's members, so they are cleared here;
  // otherwise they would dangle into the next test.
  ~LevelReports() override {
    ProjectMetaData::Bind(AdProjectIds{}, nullptr);
    MetricaManager::Bind(nullptr, nullptr);
  }
  // Advances time in whole frames. The product is rounded because 37.9 * 60 may land just under
  // 2274, and a plain cast would then lose a frame.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) e.RunFrame(FRAME);
  }
  // The restored share and the result are set before the event is raised, so a listener that reads
  // them sees this finish and not the previous one.
  void Finish(bool won, float restored) {
    strikes->DeformationFactor = restored;
    result->EndGame(won);
    manager->OnGameEnd.Raise(won);
  }
  // Looks only at the newest event, so level_start has to be checked before Finish adds another
  // report.
  nlohmann::json Last(const char* name) {
    EXPECT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().name, name);
    return analytics.events.back().Data();
  }
};

}  // namespace

// With nothing saved the index is 0, while the count is raised before it is reported and so starts
// at 1.
TEST_F(LevelReports, FirstStartOnANewDevice) {
  Seconds(1);
  manager->OnGameStart.Raise();
  EXPECT_EQ(Last("level_start"),
            nlohmann::json::parse(R"({"level_number":0,"level_name":"0_level","level_count":1,"level_diff":"medium",
                                      "level_loop":0,"level_random":false,"level_type":"normal","game_mode":"classic"})"));
  EXPECT_EQ(GlobalData::GlobalLevelCount(prefs), 1);
  EXPECT_EQ(analytics.sends, 1) << "level events go out at once";
}

TEST_F(LevelReports, WonLevel_ReportsTimeAndProgressTruncated) {
  manager->OnGameStart.Raise();
  Seconds(37.9);
  Finish(true, 0.874f);
  nlohmann::json d = Last("level_finish");
  EXPECT_EQ(d["level_number"], 0);
  EXPECT_EQ(d["level_name"], "0_level");
  EXPECT_EQ(d["level_count"], 1);
  EXPECT_EQ(d["result"], "win");
  // Whole seconds, cut and not rounded: 37.9 gives 37, where rounding would give 38.
  EXPECT_EQ(d["time"], 37);
  EXPECT_EQ(d["progress"], 87);
  EXPECT_EQ(d["adsContinue"], 0);
  // The eight fields that level_start also carries, plus result, time, progress and adsContinue; a
  // key added or lost fails here.
  EXPECT_EQ(d.size(), 12u);
  EXPECT_EQ(analytics.sends, 2);
}

TEST_F(LevelReports, SkippedLevel_IsALeave) {
  manager->OnGameStart.Raise();
  Finish(false, 0.2f);
  EXPECT_EQ(Last("level_finish")["result"], "leave");
}

TEST_F(LevelReports, ProgressIsThePercentTruncatedInSinglePrecision) {
  // 0.999 tells truncation from rounding, which would give 100. 0.29f tells the precision: the
  // float lies slightly below 0.29, so times 100 in double it truncates to 28, while the single
  // precision product rounds to exactly 29.
  const std::pair<float, int> cases[] = {{0.999f, 99}, {1.0f, 100}, {0.29f, 29}, {0.0f, 0}, {0.5f, 50}};
  for (auto [restored, percent] : cases) {
    manager->OnGameStart.Raise();
    Finish(true, restored);
    EXPECT_EQ(Last("level_finish")["progress"], percent) << restored;
    EXPECT_EQ(reports->LevelProgress(), percent);
  }
}

TEST_F(LevelReports, LevelNumberAndNameFollowTheSavedIndex_CountersAreReadEachTime) {
  GlobalData::SetCurrentLevelIndex(prefs, 4);
  GlobalData::SetGlobalLevelCount(prefs, 10);
  manager->OnGameStart.Raise();
  nlohmann::json start = Last("level_start");
  EXPECT_EQ(start["level_number"], 4);
  EXPECT_EQ(start["level_name"], "4_level");
  EXPECT_EQ(start["level_count"], 11);
  EXPECT_EQ(start["level_loop"], 0);
  // The result keeper counts the pass through the list before the end is reported.
  GlobalData::SetGlobalLevelsLoopCount(prefs, 1);
  // Moving the index to 0 before the finish proves that the level number is not read again, unlike
  // the loop count.
  GlobalData::SetCurrentLevelIndex(prefs, 0);
  Finish(true, 1.0f);
  nlohmann::json finish = Last("level_finish");
  EXPECT_EQ(finish["level_loop"], 1);
  EXPECT_EQ(finish["level_number"], 4) << "the level that ended, as captured at its start";
}

TEST_F(LevelReports, Offline_NothingIsSentButStartsAreStillCounted) {
  reach.SetReachable(false);
  manager->OnGameStart.Raise();
  Finish(true, 0.5f);
  manager->OnGameStart.Raise();
  EXPECT_TRUE(analytics.events.empty());
  // Both starts were counted although neither was sent, so the counter must not depend on the
  // network test.
  EXPECT_EQ(GlobalData::GlobalLevelCount(prefs), 2);
}
