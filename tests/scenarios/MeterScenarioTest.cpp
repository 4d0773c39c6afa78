// The restore meter through the driver, as QA sees it: a level hammered strike by
// strike past half, won, and the next level begun. Seeded, with a data folder of its
// own, as a returning player (the first-level guide already seen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/scenarios/ScenarioRun.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::PlayReturning;
using qb::test::ScratchDir;

namespace {

// Sweeps of the view up and down; each drag lasts one strike interval and is followed by
// a dump, so every strike is seen.
std::string StrikeByStrike(int rounds) {
  std::string s;
  for (int i = 0; i < rounds; ++i)
    for (int dy : {2, 2, -2, -2, -2, -2, 2, 2}) s += "drag 0 " + std::to_string(dy) + " 17\ndump\n";
  return s;
}

}  // namespace

TEST(MeterScenario, FollowsTheShareAtEachStrikeLosesTheDoublePastHalfAndStartsEmptyNextLevel) {
  ScratchDir scratch;
  const int rounds = 14;
  const std::vector<json> d = PlayReturning(scratch, 11,
                                            "frames 2\ndump\ntap start\nframes 3\ndump\n" + StrikeByStrike(rounds) +
                                                "solve\nwait 6.4\ndump\n"
                                                "tap continue\nframes 3\ndump\n"
                                                "tap start\nframes 3\ndump\n");
  const std::size_t strikes = static_cast<std::size_t>(rounds) * 8;
  ASSERT_EQ(d.size(), 2 + strikes + 3);

  EXPECT_EQ(d[0]["meter"]["shown"], false) << "the menu is up";
  EXPECT_EQ(d[0]["meter"]["rect"], nullptr);
  EXPECT_EQ(d[1]["meter"]["shown"], true) << "play is on";
  EXPECT_EQ(d[1]["meter"]["share"], 0.0);
  EXPECT_EQ(d[1]["meter"]["double"], true);
  ASSERT_TRUE(d[1]["meter"]["rect"].is_array());

  double last = 0;
  int rises = 0;
  bool doubleSeen = false, pastHalfSeen = false;
  for (std::size_t i = 2; i < 2 + strikes; ++i) {
    const json& m = d[i]["meter"];
    SCOPED_TRACE("dump " + std::to_string(i) + ": " + m.dump());
    ASSERT_EQ(m["shown"], true);
    // The very value the strike controller keeps, which the level result reads.
    EXPECT_EQ(m["share"], d[i]["restored"]);
    const double share = m["share"].get<double>();
    EXPECT_GE(share, last);
    rises += share > last ? 1 : 0;
    last = share;
    EXPECT_EQ(m["double"], share <= 0.5);
    doubleSeen = doubleSeen || (share > 0 && share <= 0.5);
    pastHalfSeen = pastHalfSeen || share > 0.5;
    EXPECT_EQ(m["rect"], d[1]["meter"]["rect"]);
  }
  EXPECT_GT(rises, 20) << "the meter rises strike by strike";
  EXPECT_TRUE(doubleSeen && pastHalfSeen) << "the hammering crosses half";

  const json& end = d[2 + strikes];
  EXPECT_EQ(end["window"], "endgame");
  EXPECT_EQ(end["meter"]["shown"], false);
  const json& menu = d[3 + strikes];
  EXPECT_EQ(menu["level_index"], 1);
  EXPECT_EQ(menu["meter"]["shown"], false);
  EXPECT_EQ(menu["meter"]["share"], 0.0);
  const json& next = d[4 + strikes];
  EXPECT_EQ(next["meter"]["shown"], true);
  EXPECT_EQ(next["meter"]["share"], 0.0);
  EXPECT_EQ(next["meter"]["double"], true);
}

TEST(MeterScenario, AHintTakesTheDoubleAwayBeforeHalf) {
  ScratchDir scratch;
  // A returning player's 30 coins buy the lamp; the second tap uses it.
  const std::vector<json> d = PlayReturning(
      scratch, 11,
      "frames 2\ntap start\nframes 3\n" + StrikeByStrike(8) + "dump\ntap lamp\nframes 3\ntap lamp\nframes 3\ndump\n");
  ASSERT_EQ(d.size(), 8u * 8 + 2);
  const json& before = d[d.size() - 2];
  const json& after = d.back();
  ASSERT_EQ(after["lamp_face"], "used");
  EXPECT_GT(before["meter"]["share"].get<double>(), 0.0);
  EXPECT_LE(after["meter"]["share"].get<double>(), 0.5);
  EXPECT_EQ(before["meter"]["double"], true);
  EXPECT_EQ(after["meter"]["double"], false);
}
