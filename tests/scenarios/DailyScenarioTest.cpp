// The day's level, the streak and the share through the driver, as a player meets them
// over several days: each launch is a new day (`date`) on the same data folder, and a
// kill right after a win keeps what the win saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/scenarios/ScenarioRun.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::GameLaunch;
using qb::test::ScratchDir;

namespace {

constexpr std::uint64_t SEED = 42;
constexpr int DAILY_BONUS = 50;

// One more launch of the returning player on the same data folder.
std::vector<json> Launch(const ScratchDir& scratch, const std::string& script) {
  GameLaunch launch;
  launch.dataDir = scratch / "data";
  launch.workDir = scratch.Path();
  launch.seed = SEED;
  launch.script = script;
  const qb::test::ScenarioRun r = qb::test::PlayScenario(launch);
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  return r.dumps;
}

int LevelMoney(int index) {
  const json levels = json::parse(qb::test::ReadBytes(qb::test::SHIPPED_CONTENT + "/levels.json"));
  return levels.at(static_cast<std::size_t>(index)).value("money", 50);
}

// Plays the day's level from the menu and waits for the end window's continue; the
// dumps: on the menu, in the day's level, on the end window.
std::string PlayTheDay(const std::string& date) {
  return "date " + date + "\nframes 2\ndump\ntap daily\nframes 2\ndump\nsolve\nwait 6\ndump\n";
}

int EndMoney(const json& dump) { return std::stoi(dump.at("end_window").at("money").get<std::string>().substr(1)); }

}  // namespace

TEST(DailyScenario, TheDaysLevelPaysItsBonusOnceAndSurvivesAKill) {
  ScratchDir scratch;
  // A first launch on the 4th: the menu offers the day's level; solved, then killed on
  // the end window.
  std::vector<json> d = qb::test::PlayReturning(scratch, SEED, PlayTheDay("2027-01-04") + "tap share\nframes 2\ndump\nkill\n");
  ASSERT_EQ(d.size(), 4u);
  const int day4 = d[0].at("daily").at("index").get<int>();
  EXPECT_EQ(d[0].at("level_index"), 0) << "the launch still begins at the first level";
  EXPECT_FALSE(d[0].at("daily").at("solved").get<bool>());
  EXPECT_EQ(d[1].at("level_index"), day4);
  EXPECT_FALSE(d[1].at("menu").get<bool>()) << "the card's tap starts the level";
  EXPECT_TRUE(d[2].at("daily").at("solved").get<bool>());
  EXPECT_EQ(d[2].at("streak"), (json{{"current", 1}, {"best", 1}}));
  // Solved at once, so doubled, plus the day's bonus, counted up and paid.
  EXPECT_EQ(EndMoney(d[2]), 2 * LevelMoney(day4) + DAILY_BONUS);
  const std::string line = d[3].at("share_text").get<std::string>();
  EXPECT_EQ(line.rfind("Quorble " + std::to_string(day4 + 1) + ": named at ", 0), 0u) << line;
  EXPECT_NE(line.find("1-day streak"), std::string::npos) << line;
  EXPECT_EQ(line.find(d[2].at("word").get<std::string>()), std::string::npos) << line;

  // The same day after the kill: still solved; playing it again pays no bonus.
  d = Launch(scratch, PlayTheDay("2027-01-04") + "quit\n");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_TRUE(d[0].at("daily").at("solved").get<bool>());
  EXPECT_EQ(d[0].at("streak"), (json{{"current", 1}, {"best", 1}}));
  EXPECT_EQ(d[0].at("stats").at("levels_solved"), 1) << "the kill kept the win's counts";
  EXPECT_EQ(EndMoney(d[2]), 2 * LevelMoney(day4));
  EXPECT_EQ(d[2].at("streak").at("current"), 1);

  // The next day offers another level; solving it extends the streak.
  d = Launch(scratch, PlayTheDay("2027-01-05") + "quit\n");
  ASSERT_EQ(d.size(), 3u);
  const int day5 = d[0].at("daily").at("index").get<int>();
  EXPECT_NE(day5, day4);
  EXPECT_FALSE(d[0].at("daily").at("solved").get<bool>());
  EXPECT_EQ(d[0].at("streak").at("current"), 1) << "yesterday's run stands until today is over";
  EXPECT_EQ(d[2].at("streak"), (json{{"current", 2}, {"best", 2}}));
  EXPECT_EQ(EndMoney(d[2]), 2 * LevelMoney(day5) + DAILY_BONUS);
}

TEST(DailyScenario, AMissedDayBreaksTheStreakAndTheClockGoingBackPaysNothing) {
  ScratchDir scratch;
  qb::test::PlayReturning(scratch, SEED, PlayTheDay("2027-01-04") + "quit\n");
  Launch(scratch, PlayTheDay("2027-01-05") + "quit\n");
  // The 6th is missed: on the 7th the run shows 0 and starts again at 1; the best stays.
  std::vector<json> d = Launch(scratch, PlayTheDay("2027-01-07") + "quit\n");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].at("streak"), (json{{"current", 0}, {"best", 2}}));
  EXPECT_EQ(d[2].at("streak"), (json{{"current", 1}, {"best", 2}}));

  // The clock turned back to the 6th: its level plays, and pays only its own reward.
  d = Launch(scratch, PlayTheDay("2027-01-06") + "quit\n");
  ASSERT_EQ(d.size(), 3u);
  const int day6 = d[1].at("level_index").get<int>();
  EXPECT_EQ(EndMoney(d[2]), 2 * LevelMoney(day6));
  EXPECT_EQ(d[2].at("streak"), (json{{"current", 1}, {"best", 2}}));
}

TEST(DailyScenario, AfterTheDaysLevelPlayGoesBackToTheLevelThatWaited) {
  ScratchDir scratch;
  // Level 1 is played and won as usual; on level 2's menu the day's level is taken; its
  // continue returns to level 2, whose caption and word are as before.
  std::vector<json> d = qb::test::PlayReturning(
      scratch, SEED,
      "frames 2\ntap start\nsolve\nwait 6\ntap continue\nframes 2\ndump\ntap daily\nframes 2\nsolve\nwait 6\n"
      "tap continue\nframes 2\ndump\ntap stats\nframes 2\ndump\n"
      "tap settings\nframes 30\ntap stats\nframes 5\ndump\nkey escape\nframes 2\ndump\n");
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].at("level_index"), 1);
  EXPECT_EQ(d[1].at("level_index"), 1);
  EXPECT_EQ(d[1].at("word"), d[0].at("word"));
  EXPECT_EQ(d[1].at("level_caption"), "LEVEL 2");
  EXPECT_TRUE(d[1].at("menu").get<bool>());
  // The stats card is reached from settings only: a tap with settings closed does nothing.
  EXPECT_FALSE(d[2].at("stats").at("shown").get<bool>());
  EXPECT_EQ(d[2].at("stats").at("levels_solved"), 2);
  EXPECT_EQ(d[2].at("stats").at("named_shares"), 2);
  // From settings it opens in place of the settings card; Escape closes it.
  EXPECT_EQ(d[3].at("window"), "stats");
  EXPECT_TRUE(d[3].at("stats").at("shown").get<bool>());
  EXPECT_EQ(d[4].at("window"), nullptr);
  EXPECT_FALSE(d[4].at("stats").at("shown").get<bool>());
}
