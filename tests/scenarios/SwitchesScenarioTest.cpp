// The switches for players who cannot hold, want quiet or calm, played through the
// driver: tap to strike (one strike per tap, at most one per strike interval, a hold only
// one), the mute on the menu, which the settings window shows and flips too and a next
// launch keeps, and reduced motion reaching the guide's hand and the store's slide.
// Seed 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/scenarios/ScenarioRun.h"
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
// apart only those after a swing has landed count; a finger held for 200 frames strikes
// once. With the switch off, the same hold strikes its stream and a one-frame tap strikes
// nothing.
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
  EXPECT_EQ(first[1]["settings"], (json{{"vibro", true}, {"sfx", true}, {"language", "en"}}))
      << "the sound-effects switch keeps its own meaning";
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

// Reduced motion, as the player sets it: the first level's hand holds its spot and the
// store is in place the frame after it is opened; without it the hand swings and the
// store slides up.
TEST(SwitchesScenario, ReducedMotionHoldsTheGuidesHandAndTheStoresSlide) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    ScratchDir scratch;
    qb::test::GameLaunch launch;
    launch.dataDir = scratch / "data";
    launch.workDir = scratch.Path();
    launch.seed = 5;
    launch.script = std::string("frames 2\n") + (reduced ? "tap settings\ntap reduced-motion\ntap settings-close\n" : "") +
                    "tap start\nframes 10\ndump\nframes 10\ndump\nkill\n";
    const qb::test::GameResult guide = qb::test::RunGame(launch);
    ASSERT_TRUE(guide.ExitedWith(0)) << guide.Describe();
    ASSERT_EQ(guide.dumps.size(), 2u);
    EXPECT_EQ(guide.dumps[0]["reduced_motion"], reduced);
    const json& hand0 = guide.dumps[0]["tutorial"]["hand_rect"];
    ASSERT_FALSE(hand0.is_null()) << "a first-time player sees the hand";
    EXPECT_EQ(hand0 == guide.dumps[1]["tutorial"]["hand_rect"], reduced);

    launch.script = "frames 2\ntap store\nframes 1\ndump\nwait 1\ndump\n";
    const qb::test::GameResult store = qb::test::RunGame(launch);
    ASSERT_TRUE(store.ExitedWith(0)) << store.Describe();
    ASSERT_EQ(store.dumps.size(), 2u);
    auto storeBoxes = [](const json& dump) {
      json boxes = json::array();
      for (const json& c : dump["layout"]["controls"])
        if (c["group"] == "StoreWindow") boxes.push_back(c["rect"]);
      return boxes;
    };
    EXPECT_EQ(storeBoxes(store.dumps[0]) == storeBoxes(store.dumps[1]), reduced);
  }
}
