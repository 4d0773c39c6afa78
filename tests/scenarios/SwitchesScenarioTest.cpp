// The switches for players who cannot hold or want quiet, played through the driver:
// tap to strike (one strike per tap, at most one per strike interval, a hold only one)
// and the mute on the menu, which the settings window shows and flips too and a next
// launch keeps. A returning player (the guide seen), seed 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/scenarios/ReturningPlayer.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::PlayReturning;
using qb::test::ScratchDir;

namespace {

// `n` taps on the play area, each a finger down for a frame, `gap` frames apart.
std::string Taps(int n, int gap) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "hold 1\nframes " + std::to_string(gap - 2) + "\n";
  return s + "frames 20\ndump\n";
}

int Strikes(const json& dump) { return dump["strikes"]["count"].get<int>(); }

bool Listed(const json& dump, const std::string& name) {
  const json& controls = dump["layout"]["controls"];
  return std::any_of(controls.begin(), controls.end(), [&](const json& c) { return c["name"] == name; });
}

}  // namespace

// The designed interval is 17 frames: taps 22 frames apart each strike; of taps 4 frames
// apart only those after a swing has landed count; a finger held for 200 frames strikes once. With
// the switch off, the same hold strikes its stream and a one-frame tap strikes nothing.
TEST(SwitchesScenario, TapToStrikeGivesOneStrikePerTapAtMostOnePerInterval) {
  struct Case {
    bool on;
    std::string play;
    int strikes;
  };
  const Case cases[] = {
      {true, Taps(5, 22), 5},
      {true, Taps(12, 4), 3},  // swings begun by the taps at frames 0, 20 and 40 of 48
      {true, "hold 200\nframes 20\ndump\n", 1},
      {false, Taps(5, 22), 0},
      {false, "hold 200\nframes 20\ndump\n", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.on ? "on: " : "off: ") + c.play.substr(0, 20));
    ScratchDir scratch;
    const std::string flip = c.on ? "tap settings\ntap tap-to-strike\ntap settings-close\nframes 2\n" : "";
    const std::vector<json> d = PlayReturning(scratch, 5, "frames 2\n" + flip + "tap start\nframes 5\ndump\n" + c.play);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["tap_to_strike"], c.on);
    EXPECT_EQ(Strikes(d[0]), 0);
    EXPECT_EQ(Strikes(d[1]), c.strikes);
  }
}

// The speaker on the menu mutes; the settings window's switch shows and flips the same
// switch; the next launch finds it as left; in play the speaker is gone with the menu.
TEST(SwitchesScenario, TheMenusMuteIsTheSettingsSwitchAndIsKept) {
  ScratchDir scratch;
  const std::vector<json> first =
      PlayReturning(scratch, 5,
                    "frames 2\ndump\ntap mute\ndump\n"
                    "tap settings\ntap settings-mute\ndump\ntap settings-mute\ntap settings-close\nkill\n");
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]["mute"], false) << "a fresh install plays its sounds";
  EXPECT_TRUE(Listed(first[0], "Hud/MuteButton"));
  EXPECT_EQ(first[1]["mute"], true);
  EXPECT_EQ(first[1]["settings"], (json{{"vibro", true}, {"sfx", true}})) << "the sound-effects switch keeps its own meaning";
  EXPECT_EQ(first[2]["mute"], false) << "the settings switch flips the same one";

  qb::test::GameLaunch launch;
  launch.dataDir = scratch / "data";
  launch.workDir = scratch.Path();
  launch.seed = 5;
  launch.script = "frames 2\ndump\ntap start\nframes 3\ndump\n";
  const qb::test::GameResult next = qb::test::RunGame(launch);
  ASSERT_TRUE(next.ExitedWith(0)) << next.Describe();
  ASSERT_EQ(next.dumps.size(), 2u);
  EXPECT_EQ(next.dumps[0]["mute"], true) << "kept across a kill";
  EXPECT_FALSE(Listed(next.dumps[1], "Hud/MuteButton")) << "the speaker belongs to the menu";
}
