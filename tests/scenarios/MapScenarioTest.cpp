// The level map through the driver: a win unlocks the next level, a solved level is
// played again from the map as the next level would be (same start, rewards and
// analytics), the map outlives a kill, and a store from before the map reads as a fresh
// map while the launch still starts at the first level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/SqlitePrefs.h"
#include "tests/reliability/GameProcess.h"
#include "tests/scenarios/ScenarioRun.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::GameResult;
using qb::test::LaunchAgain;
using qb::test::PlayReturning;
using qb::test::ReadBytes;
using qb::test::ScratchDir;

namespace {

constexpr std::uint64_t SEED = 42;
// Solving, the win routine and the end window's count-up, until continue shows.
constexpr const char* WIN = "tap start\nsolve\nwait 5\n";

// The map's first `n` levels as letters: S solved, O open, L locked, then D and H for
// a best win doubled or with a hint.
std::string MapOf(const json& dump, std::size_t n = 4) {
  std::string out;
  const json& map = dump.at("map");
  for (std::size_t i = 0; i < n && i < map.size(); ++i) {
    if (i) out += ' ';
    const std::string state = map[i].at("state");
    out += state == "solved" ? 'S' : state == "open" ? 'O' : 'L';
    if (map[i].at("doubled").get<bool>()) out += 'D';
    if (map[i].at("hint").get<bool>()) out += 'H';
  }
  return out;
}

// The level numbers of the level-start reports in a debug log, in order.
std::string LevelStarts(const std::string& log) {
  const std::string mark = "[Game Analytics] level_start: {\"level_number\":";
  std::string out;
  for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
    out += log.substr(at + mark.size(), log.find(',', at + mark.size()) - at - mark.size()) + " ";
  return out;
}

}  // namespace

TEST(MapScenario, AWinUnlocksTheNextLevelAndTheMapPlaysIt) {
  ScratchDir scratch;
  const std::vector<json> d =
      PlayReturning(scratch, SEED,
                    std::string("frames 2\ndump\n") + WIN +
                        "dump\ntap continue\nwait 1\ntap levels\ndump\n"
                        "tap map-level #3\ndump\ntap map-level #2\ndump\ntap levels\ntap map-close\ndump\n");
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(MapOf(d[0]), "O L L L");
  EXPECT_EQ(d[0].at("map").size(), qb::test::LevelWords().size());
  EXPECT_EQ(MapOf(d[1]), "SD O L L");  // written with the win, before the end window's continue
  EXPECT_EQ(d[2].at("window"), "levels");
  // A locked level takes no tap; the map stays.
  EXPECT_EQ(d[3].at("window"), "levels");
  EXPECT_EQ(d[3].at("level_index"), 1);
  // The open level is built and waits for the start tap, as after a continue.
  EXPECT_EQ(d[4].at("window"), nullptr);
  EXPECT_EQ(d[4].at("level_index"), 1);
  EXPECT_EQ(d[4].at("menu"), true);
  EXPECT_EQ(d[4].at("level_caption"), "LEVEL 2");
  EXPECT_EQ(d[5].at("window"), nullptr);
}

TEST(MapScenario, ASolvedLevelIsPlayedAgainWithItsRewardsAndKeepsItsBest) {
  ScratchDir scratch;
  const std::vector<json> d = PlayReturning(scratch, SEED,
                                            std::string("network on\nframes 2\ndump\n") + WIN +
                                                "tap continue\nwait 1\ntap levels\ntap map-level #1\ndump\n"
                                                "tap start\ntap lamp\nsolve\nwait 5\ndump\n");
  ASSERT_EQ(d.size(), 3u);
  const std::string firstWord = d[0].at("word");
  EXPECT_EQ(d[1].at("level_index"), 0);
  EXPECT_EQ(d[1].at("word"), firstWord);
  EXPECT_EQ(d[1].at("menu"), true);
  // The replay with a hint pays the plain reward; the map keeps the doubled win.
  EXPECT_EQ(d[2].at("window"), "endgame");
  EXPECT_EQ(d[2].at("end_window").at("money"), "+50");
  EXPECT_EQ(MapOf(d[2]), "SD O L L");
  // A level start each, reported as for the next level (the analytics report only with
  // a network): the first level, the second, then the replay of the first.
  EXPECT_EQ(LevelStarts(ReadBytes(scratch / "data/debug.log")), "0 1 0 ");
}

TEST(MapScenario, TheMapOutlivesAKillAfterTheWin) {
  ScratchDir scratch;
  PlayReturning(scratch, SEED, std::string(WIN) + "tap continue\nwait 1\ntap start\ntap lamp\nsolve\nwait 2.4\nkill\n");
  const GameResult r = LaunchAgain(scratch, scratch / "again", SEED, "frames 2\ndump\ntap levels\ndump\n");
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(MapOf(r.dumps[0]), "SD SH O L");
  // The launch still begins at the first level; the map is how a player goes on.
  EXPECT_EQ(r.dumps[0].at("level_index"), 0);
  EXPECT_EQ(r.dumps[1].at("window"), "levels");
}

TEST(MapScenario, AStoreFromBeforeTheMapIsAFreshMapAndADamagedOneIsRepaired) {
  struct Case {
    const char* name;
    std::string records;  // empty: the key is absent
    std::string map;
  };
  for (const Case& c : {Case{"older build", "", "O L L L"}, Case{"damaged", "s?dZ", "S O SD O"}}) {
    ScratchDir scratch;
    const std::string data = scratch / "data";
    PlayReturning(scratch, SEED, "quit\n");
    {
      auto opened = qb::SqlitePrefs::Open(data + "/" + qb::SqlitePrefs::FILE_NAME);
      ASSERT_TRUE(opened) << opened.Error();
      // Played far by an older build: counters and a saved index, no records.
      opened->prefs->SetInt("CurrentLevelIndex", 7);
      opened->prefs->SetInt("GlobalLevelCount", 30);
      if (!c.records.empty()) opened->prefs->SetString("LevelRecords", c.records);
      opened->prefs->Save();
    }
    const GameResult r = LaunchAgain(scratch, scratch / "again", SEED, "frames 2\ntap levels\ndump\n");
    ASSERT_TRUE(r.ExitedWith(0)) << c.name << ": " << r.Describe();
    ASSERT_EQ(r.dumps.size(), 1u) << c.name;
    EXPECT_EQ(MapOf(r.dumps[0]), c.map) << c.name;
    EXPECT_EQ(r.dumps[0].at("level_index"), 0) << c.name;
    const std::string log = ReadBytes(data + "/debug.log");
    EXPECT_EQ(log.find("[LevelMap]") != std::string::npos, !c.records.empty()) << c.name;
  }
}

TEST(MapScenario, ALevelFarDownTheMapIsScrolledToAndPlayed) {
  ScratchDir scratch;
  const std::string data = scratch / "data";
  PlayReturning(scratch, SEED, "quit\n");
  {
    auto opened = qb::SqlitePrefs::Open(data + "/" + qb::SqlitePrefs::FILE_NAME);
    ASSERT_TRUE(opened) << opened.Error();
    opened->prefs->SetString("LevelRecords", std::string(40, 's'));
    opened->prefs->Save();
  }
  const GameResult r =
      LaunchAgain(scratch, scratch / "again", SEED, "frames 2\ntap levels\ntap map-level #42\ndump\ntap map-level #41\ndump\n");
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  ASSERT_EQ(r.dumps.size(), 2u);
  // Level 42 is locked (41 is not solved); 41, the first unsolved, is open.
  EXPECT_EQ(r.dumps[0].at("window"), "levels");
  EXPECT_EQ(r.dumps[0].at("map").at(40).at("state"), "open");
  EXPECT_EQ(r.dumps[1].at("window"), nullptr);
  EXPECT_EQ(r.dumps[1].at("level_index"), 40);
  EXPECT_EQ(r.dumps[1].at("level_caption"), "LEVEL 41");
}

TEST(MapScenario, ArrowKeysMoveTheSelectionEnterPlaysItEscapeCloses) {
  ScratchDir scratch;
  // The selection starts on the first open level (2), on a four-column grid upright.
  const std::vector<json> d = PlayReturning(scratch, SEED,
                                            std::string(WIN) +
                                                "tap continue\nwait 1\ntap levels\nkey down\nkey enter\ndump\n"
                                                "tap levels\nkey escape\ndump\ntap levels\nkey left\nkey enter\ndump\n");
  ASSERT_EQ(d.size(), 3u);
  // Down from level 2 is the locked level 6: Enter does nothing.
  EXPECT_EQ(d[0].at("window"), "levels");
  EXPECT_EQ(d[0].at("level_index"), 1);
  EXPECT_EQ(d[1].at("window"), nullptr);
  // Left of the open level 2 is the solved level 1, played again; the start tap waits.
  EXPECT_EQ(d[2].at("window"), nullptr);
  EXPECT_EQ(d[2].at("level_index"), 0);
  EXPECT_EQ(d[2].at("menu"), true);
  EXPECT_EQ(d[2].at("letters_ui"), false);
}
