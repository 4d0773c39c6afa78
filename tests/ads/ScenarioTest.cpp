// Whole-game runs of the built quorble through the headless driver: the interstitial
// between levels after the start delay, the rewarded skip, the analytics file, and a
// run without a network.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/scenarios/ScenarioRun.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::ScratchDir;

namespace {

using GameRun = qb::test::ScenarioRun;

class Scenario : public ::testing::Test {
 protected:
  ScratchDir dir;
  GameRun first;

  // Runs the game on the data folder `device`, which later runs may use again.
  GameRun Quorble(const std::string& script, const std::vector<std::string>& flags = {}, const std::string& device = "") {
    static int runs = 0;
    const std::string name = "run" + std::to_string(++runs);
    const std::string data = dir / (device.empty() ? name : device);
    std::error_code ec;
    std::filesystem::remove(data + "/analytics.jsonl", ec);  // each run's own events
    qb::test::GameLaunch launch;
    launch.script = script;
    launch.dataDir = data;
    launch.contentDir = "";
    launch.network = std::nullopt;
    launch.extraArgs = flags;
    launch.workDir = dir / (name + "-run");
    return qb::test::PlayScenario(launch);
  }

  // A first launch on `device`: it gets the guide of a first game out of the way (it is
  // marked done at the first start tap), so later runs play the plain level. Returns a
  // wrong answer typed from the keys: the first level's word turned by one letter.
  std::string FirstLaunch(const std::string& device, const std::vector<std::string>& flags = {}) {
    first = Quorble("frames 10\ndump\ntap start\nframes 2\nkill\n", flags, device);
    EXPECT_EQ(first.status, 0) << first.err;
    if (first.dumps.empty()) return "";
    std::string word = first.dumps[0]["word"];
    std::string wrong = word.substr(1) + word.substr(0, 1);
    EXPECT_NE(wrong, word) << "the first level's word must not be one repeated letter";
    return wrong;
  }

  // The script's opening up to the skip button: the level started, `wrong` typed on
  // its keys, and the wait until the wrong answer is cleared and the button shows.
  static std::string TypeTheWrongAnswer(const std::string& wrong) {
    return "frames 10\ntap start\ntype " + wrong + "\nwait 2.5\n";
  }

  static std::vector<json> Named(const GameRun& r, const std::string& event) {
    std::vector<json> out;
    for (const json& line : r.analytics)
      if (line["event"] == event) out.push_back(line["data"]);
    return out;
  }
  static std::vector<std::string> EventNames(const GameRun& r) {
    std::vector<std::string> out;
    for (const json& line : r.analytics) out.push_back(line["event"]);
    return out;
  }
  static json Video(const char* type, const char* placement, const char* result) {
    return json{{"ad_type", type}, {"placement", placement}, {"result", result}, {"connection", true}};
  }
};

}  // namespace

TEST_F(Scenario, WithAds_SkipPaysOnlyForAWatchedAdAndTheInterstitialWaitsForTheDelay) {
  const std::string wrong = FirstLaunch("phone");
  ASSERT_FALSE(wrong.empty());
  // A new device reports its first level start before any tap.
  ASSERT_EQ(first.analytics.size(), 1u);
  EXPECT_EQ(first.analytics[0], json::parse(R"({"event":"level_start","data":{"level_number":0,"level_name":"0_level",
                                                 "level_count":1,"level_diff":"medium","level_loop":0,"level_random":false,
                                                 "level_type":"normal","game_mode":"classic"}})"));

  GameRun r = Quorble("ads fill\n" + TypeTheWrongAnswer(wrong) +
                          "dump\n"  // 0: the wrong answer was cleared, the skip button shows
                          "ads early-close\n"
                          "tap skip\n"
                          "frames 2\n"
                          "dump\n"  // 1: the rewarded ad is on screen
                          "wait 3\n"
                          "dump\n"  // 2: closed early: the level was not skipped
                          "ads fill\n"
                          "tap skip\n"
                          "wait 7\n"
                          "dump\n"  // 3: watched: the level was skipped
                          "wait 4\n"
                          "tap continue\n"
                          "frames 2\n"
                          "dump\n"  // 4: before the delay: the next level at once
                          "wait 90\n"
                          "tap start\n"
                          "solve\n"
                          "wait 7\n"
                          "tap continue\n"
                          "frames 2\n"
                          "dump\n"  // 5: after the delay: an interstitial first
                          "tap ad-click\n"
                          "tap ad-close\n"
                          "frames 1\n"
                          "dump\n"  // 6: closed: the next level is built
                          "quit\n",
                      {}, "phone");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 7u);
  const std::vector<json>& d = r.dumps;

  EXPECT_EQ(d[0]["skip_button"], true);
  EXPECT_EQ(d[1]["ad_on_screen"], "rewarded");
  EXPECT_EQ(d[2]["ad_on_screen"], nullptr);
  EXPECT_EQ(d[2]["window"], nullptr);
  EXPECT_EQ(d[2]["level_index"], 0);
  EXPECT_EQ(d[2]["ad_error_messages"], 0) << "an ad closed early is not a failure";
  EXPECT_EQ(d[3]["window"], "endgame");
  EXPECT_EQ(d[3]["level_index"], 0);

  EXPECT_LT(d[4]["time"].get<double>(), 90.0);
  EXPECT_EQ(d[4]["ad_on_screen"], nullptr);
  EXPECT_EQ(d[4]["window"], nullptr);
  EXPECT_EQ(d[4]["level_index"], 1);

  EXPECT_EQ(d[5]["ad_on_screen"], "interstitial");
  EXPECT_EQ(d[5]["window"], "endgame") << "the next level waits for the ad";
  EXPECT_EQ(d[5]["level_index"], 1);
  EXPECT_EQ(d[6]["ad_on_screen"], nullptr);
  EXPECT_EQ(d[6]["window"], nullptr);
  EXPECT_EQ(d[6]["level_index"], 2);

  // The analytics file, in order: three level starts, a skip, a win and the video steps.
  EXPECT_EQ(EventNames(r), (std::vector<std::string>{"level_start", "video_ads_available", "video_ads_started", "video_ads_watch",
                                                     "video_ads_available", "video_ads_started", "level_finish",
                                                     "video_ads_watch", "level_start", "level_finish", "video_ads_available",
                                                     "video_ads_started", "level_start", "video_ads_watch"}));
  std::vector<json> starts = Named(r, "level_start");
  ASSERT_EQ(starts.size(), 3u);
  // Every launch starts at the first level; the start counter goes on from the last run.
  EXPECT_EQ(starts[0], json::parse(R"({"level_number":0,"level_name":"0_level","level_count":2,"level_diff":"medium",
                                       "level_loop":0,"level_random":false,"level_type":"normal","game_mode":"classic"})"));
  EXPECT_EQ(starts[2]["level_number"], 2);
  EXPECT_EQ(starts[2]["level_count"], 4);
  std::vector<json> finishes = Named(r, "level_finish");
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_EQ(finishes[0]["result"], "leave");
  EXPECT_EQ(finishes[0]["level_number"], 0);
  EXPECT_EQ(finishes[0]["adsContinue"], 0);
  EXPECT_EQ(finishes[1]["result"], "win");
  EXPECT_EQ(finishes[1]["level_name"], "1_level");
  EXPECT_GE(finishes[1]["time"].get<int>(), 1);
  EXPECT_EQ(finishes[1].size(), 12u);

  std::vector<json> video;
  for (const json& line : r.analytics)
    if (line["event"].get<std::string>().rfind("video_ads_", 0) == 0) video.push_back(line["data"]);
  EXPECT_EQ(video, (std::vector<json>{Video("rewarded", "skip_level", "success"), Video("rewarded", "skip_level", "start"),
                                      Video("rewarded", "skip_level", "watched"), Video("rewarded", "skip_level", "success"),
                                      Video("rewarded", "skip_level", "start"), Video("rewarded", "skip_level", "watched"),
                                      Video("interstitial", "level_transition", "success"),
                                      Video("interstitial", "level_transition", "start"),
                                      Video("interstitial", "level_transition", "clicked")}));
  EXPECT_NE(r.log.find("[ADS] Ads initialized!"), std::string::npos);
}

TEST_F(Scenario, WithoutANetwork_NoAdsNoAnalyticsAndTheGamePlaysOn) {
  const std::string wrong = FirstLaunch("offline", {"--network", "off"});
  EXPECT_TRUE(first.analytics.empty());
  ASSERT_FALSE(wrong.empty());
  GameRun r = Quorble(TypeTheWrongAnswer(wrong) +
                          "tap skip\n"
                          "tap skip\n"
                          "dump\n"  // 0: one ad-error message per request, no ad
                          "wait 3\n"
                          "dump\n"  // 1: the messages faded away
                          "solve\n"
                          "wait 7\n"
                          "wait 90\n"
                          "tap continue\n"
                          "frames 2\n"
                          "dump\n"  // 2: no interstitial even after the delay
                          "tap ad-close\n"
                          "quit\n",
                      {"--network", "off"}, "offline");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["ad_error_messages"], 2);
  EXPECT_EQ(r.dumps[0]["ad_on_screen"], nullptr);
  EXPECT_EQ(r.dumps[0]["window"], nullptr);
  EXPECT_EQ(r.dumps[1]["ad_error_messages"], 0);
  EXPECT_EQ(r.dumps[2]["ad_on_screen"], nullptr);
  EXPECT_EQ(r.dumps[2]["level_index"], 1);
  EXPECT_TRUE(r.analytics.empty());
  EXPECT_EQ(r.log.find("[ADS] Ads initialized!"), std::string::npos);
  EXPECT_EQ(r.log.find("[Game Analytics]"), std::string::npos);
  EXPECT_NE(r.log.find("driver: nothing to tap: ad-close"), std::string::npos);
}

TEST_F(Scenario, NetworkLostMidRun_LaterEventsAreDropped) {
  FirstLaunch("flaky");
  GameRun r = Quorble(
      "frames 10\n"
      "network off\n"
      "tap start\n"
      "solve\n"
      "wait 7\n"
      "network on\n"
      "tap continue\n"
      "frames 2\n"
      "quit\n",
      {}, "flaky");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(EventNames(r), (std::vector<std::string>{"level_start", "level_start"}))
      << "the win while offline is not reported, the next start is";
}

TEST_F(Scenario, BadAdsCommands_AreScriptErrors) {
  const std::pair<const char*, const char*> cases[] = {{"ads\n", "ads expects one of"},
                                                       {"ads always\n", "ads expects one of"},
                                                       {"network maybe\n", "network expects on or off"},
                                                       {"tap ad-close now\n", "takes no arguments"}};
  for (auto [script, message] : cases) {
    GameRun r = Quorble(std::string("frames 1\n") + script);
    EXPECT_EQ(r.status, 3) << script;
    EXPECT_NE(r.err.find(":2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}
