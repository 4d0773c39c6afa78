// Whole levels through the driver, as QA plays them: the built game runs a script on
// virtual time and every `dump` line is read back. Each run is seeded and has a data
// folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/scenarios/ScenarioRun.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::ContentWith;
using qb::test::ScratchDir;
using qb::test::SHIPPED_CONTENT;

namespace {

using GameRun = qb::test::ScenarioRun;

GameRun RunGame(const std::string& content, const ScratchDir& scratch, const std::string& script) {
  qb::test::GameLaunch launch;
  launch.script = script;
  launch.dataDir = scratch / "data";
  launch.contentDir = content;
  launch.seed = 11;
  launch.workDir = scratch.Path();
  return qb::test::PlayScenario(launch);
}

// Runs the game on `script`; with `levels` set, on a copy of the content folder whose
// level list is that text. A returning player has had the first-level tutorial in an
// earlier launch, so the keys are there from the first tap.
GameRun Play(const ScratchDir& scratch, const std::string& script, const std::string& levels = "", bool returning = true) {
  const std::string content = levels.empty() ? SHIPPED_CONTENT : ContentWith(scratch / "content", {{"levels.json", levels}});
  if (returning) {
    GameRun first = RunGame(content, scratch, "frames 2\ntap start\nquit\n");
    if (first.status != 0) {
      first.status = -1;
      first.dumps.clear();
      return first;
    }
  }
  return RunGame(content, scratch, script);
}

// The current word, from the first dump of a run that starts with `dump`.
std::string WordOf(const json& dump) { return dump.at("word").get<std::string>(); }

std::string Reversed(std::string s) { return std::string(s.rbegin(), s.rend()); }

// How long the end window takes to count the coins up and offer its continue button.
constexpr const char* WAIT_FOR_END_WINDOW = "wait 4";

}  // namespace

TEST(Scenario, WrongWordThenTheRightOneThenTheNextLevel) {
  ScratchDir scratch;
  // First learn the word of this seeded run.
  GameRun probe = Play(scratch, "frames 2\ndump\n");
  ASSERT_EQ(probe.status, 0) << probe.err;
  const std::string word = WordOf(probe.dumps.at(0));
  ASSERT_NE(word, Reversed(word));

  ScratchDir play;
  GameRun r = Play(play,
                   "frames 2\ntap start\ndump\n"  // 0: playing
                   "type " +
                       Reversed(word) +
                       "\ndump\n"                                          // 1: full and wrong: judging
                       "wait 2.1\ndump\n"                                  // 2: cleared for another try
                       "solve\ndump\n"                                     // 3: right: judging
                       "wait 2.4\ndump\n"                                  // 4: the end window
                       + WAIT_FOR_END_WINDOW + "\ntap continue\ndump\n");  // 5: the next level
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 6u);
  const std::string empty(word.size(), '_');
  EXPECT_EQ(r.dumps[0]["answer"], empty);
  EXPECT_EQ(r.dumps[0]["letters_ui"], true);
  EXPECT_EQ(r.dumps[0]["menu"], false);

  EXPECT_EQ(r.dumps[1]["answer"], Reversed(word));
  EXPECT_EQ(r.dumps[1]["locked"], true);

  EXPECT_EQ(r.dumps[2]["answer"], empty) << "the wrong word was cleared";
  EXPECT_EQ(r.dumps[2]["locked"], false);
  EXPECT_EQ(r.dumps[2]["letters_ui"], true) << "play goes on";

  EXPECT_EQ(r.dumps[3]["answer"], word);
  EXPECT_EQ(r.dumps[3]["locked"], true);

  EXPECT_EQ(r.dumps[4]["window"], "endgame");
  EXPECT_EQ(r.dumps[4]["locked"], false);
  EXPECT_EQ(r.dumps[4]["letters_ui"], false);
  EXPECT_EQ(r.dumps[4]["level_index"], 0);

  EXPECT_EQ(r.dumps[5]["level_index"], 1);
  EXPECT_NE(r.dumps[5]["word"], word);
  EXPECT_EQ(r.dumps[5]["menu"], true);
  EXPECT_EQ(r.dumps[5]["window"], nullptr);
  EXPECT_EQ(r.dumps[5]["answer"], std::string(r.dumps[5]["word"].get<std::string>().size(), '_'));
}

TEST(Scenario, ALetterTapAndAnAnswerTapThroughTheRealInputPath) {
  ScratchDir scratch;
  GameRun probe = Play(scratch, "frames 2\ndump\n");
  ASSERT_EQ(probe.status, 0) << probe.err;
  const std::string first = probe.dumps.at(0)["keys"][0]["letter"];
  // The first key must be the first shown key with its letter for `tap key L` to hit it.
  ScratchDir play;
  GameRun r = Play(play, "frames 2\ntap start\ndump\ntap key " + first + "\ndump\ntap answer\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[1]["answer"].get<std::string>().substr(0, 1), first);
  EXPECT_EQ(r.dumps[1]["keys"][0]["shown"], false);
  EXPECT_EQ(r.dumps[2]["answer"].get<std::string>()[0], '_');
  EXPECT_EQ(r.dumps[2]["keys"][0]["shown"], true);
}

TEST(Scenario, TheListStartsOverAfterItsLastLevel) {
  ScratchDir scratch;
  const std::string levels = R"([{"word": "chair", "model": "chair"}, {"word": "piano", "model": "piano"}])";
  std::string script = "frames 2\ndump\n";
  for (int i = 0; i < 2; ++i)
    script += std::string("tap start\nsolve\nwait 2.4\n") + WAIT_FOR_END_WINDOW + "\ntap continue\ndump\n";
  GameRun r = Play(scratch, script, levels);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["word"], "CHAIR");
  EXPECT_EQ(r.dumps[1]["word"], "PIANO");
  EXPECT_EQ(r.dumps[1]["level_index"], 1);
  EXPECT_EQ(r.dumps[2]["word"], "CHAIR");
  EXPECT_EQ(r.dumps[2]["level_index"], 0);
}

TEST(Scenario, ContinuePressedTwiceMovesOnByOneLevel) {
  ScratchDir scratch;
  GameRun r = Play(scratch, std::string("frames 2\ntap start\nsolve\nwait 2.4\n") + WAIT_FOR_END_WINDOW +
                                "\ntap continue\ntap continue\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["level_index"], 1);
  EXPECT_EQ(r.dumps[0]["menu"], true);
}

TEST(Scenario, TheTabKeySkipsTheLevel) {
  ScratchDir scratch;
  GameRun r = Play(scratch, "frames 2\ntap start\nkey tab\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["window"], "endgame");
  EXPECT_EQ(r.dumps[0]["letters_ui"], false);
  EXPECT_EQ(r.dumps[0]["answer"], std::string(WordOf(r.dumps[0]).size(), '_')) << "the word stays unsolved";
}

TEST(Scenario, ALampThatCompletesTheWordWinsTheLevel) {
  ScratchDir scratch;
  // The first level ended (here by a skip) grants one lamp and one bomb.
  const std::string levels = R"([{"word": "chair", "model": "chair"}, {"word": "piano", "model": "piano"}])";
  GameRun r = Play(scratch,
                   std::string("frames 2\ntap start\nkey tab\n") + WAIT_FOR_END_WINDOW +
                       "\ntap continue\ntap start\ntype PIAN\ndump\ntap lamp\ndump\nwait 2.4\ndump\n",
                   levels);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["answer"], "PIAN_");
  EXPECT_EQ(r.dumps[1]["answer"], "PIANO");
  EXPECT_EQ(r.dumps[1]["frozen"], json::array({4}));
  EXPECT_EQ(r.dumps[1]["locked"], true);
  EXPECT_EQ(r.dumps[2]["window"], "endgame");
}

TEST(Scenario, AMalformedLevelListStopsTheGameWithItsPlace) {
  ScratchDir scratch;
  GameRun r =
      Play(scratch, "frames 2\ndump\n", R"([{"word": "chair", "model": "chair"}, {"word": "", "model": "chair"}])", false);
  EXPECT_EQ(r.status, 4);
  EXPECT_TRUE(r.dumps.empty()) << "the game did not start";
  EXPECT_NE(r.err.find("levels.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("level 2 (index 1)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("word: is empty"), std::string::npos) << r.err;
}

TEST(Scenario, ALevelListThatIsNotJsonStopsTheGame) {
  ScratchDir scratch;
  GameRun r = Play(scratch, "dump\n", "[{\"word\": \"chair\"", false);
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("levels.json: not valid JSON"), std::string::npos) << r.err;
}

TEST(Scenario, ContinueWaitsForTheInterstitialAndASecondPressDoesNothing) {
  ScratchDir scratch;
  // The ad gate allows an interstitial 90 s after the first start tap.
  GameRun r = Play(scratch, std::string("ads fill\nnetwork on\nframes 2\ntap start\nwait 91\nsolve\nwait 2.4\n") +
                                WAIT_FOR_END_WINDOW + "\ntap continue\ndump\ntap continue\ndump\ntap ad-close\nframes 2\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["ad_on_screen"], "interstitial");
  EXPECT_EQ(r.dumps[0]["level_index"], 0) << "the next level waits for the ad";
  EXPECT_EQ(r.dumps[0]["window"], "endgame");
  EXPECT_EQ(r.dumps[1]["level_index"], 0);
  EXPECT_EQ(r.dumps[2]["ad_on_screen"], nullptr);
  EXPECT_EQ(r.dumps[2]["level_index"], 1) << "one level on, not two";
  EXPECT_EQ(r.dumps[2]["window"], nullptr);
  EXPECT_EQ(r.dumps[2]["menu"], true);
}

namespace {

struct Box {
  double x, y, w, h;
};

Box BoxOf(const json& r) { return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()}; }

bool Inside(const Box& in, const Box& out) {
  const double e = 0.01;
  return in.x >= out.x - e && in.y >= out.y - e && in.x + in.w <= out.x + out.w + e && in.y + in.h <= out.y + out.h + e;
}

bool Overlap(const Box& a, const Box& b) {
  const double e = 0.01;
  return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

// The controls a finger can reach in this dump: those of the ad on screen, else of the
// open window, else of the play screen; what covers the whole screen (the start button,
// an ad's own panel) is left out of the overlap check.
void ExpectReachableControlsFit(const json& dump, const std::string& what) {
  SCOPED_TRACE(what);
  const json& layout = dump.at("layout");
  const Box screen{0, 0, layout["screen"][0].get<double>(), layout["screen"][1].get<double>()};
  const Box safe = BoxOf(layout["safe"]);
  std::string only;
  if (!dump["ad_on_screen"].is_null())
    only = "AdOverlay_" + dump["ad_on_screen"].get<std::string>();
  else if (dump["window"] == "settings")
    only = "SettingsWindow";
  else if (dump["window"] == "store")
    only = "StoreWindow";
  else if (dump["window"] == "endgame")
    only = "EndGameWindow";
  const std::set<std::string> windows = {"SettingsWindow", "StoreWindow", "EndGameWindow"};
  std::vector<std::pair<std::string, Box>> controls;
  for (const json& c : layout["controls"]) {
    const std::string group = c["group"];
    // A banner ad stays above everything, windows included.
    if (only.empty() ? (windows.count(group) > 0 || group.rfind("AdOverlay_", 0) == 0) : group != only && group != "AdBanner")
      continue;
    const Box b = BoxOf(c["rect"]);
    if (b.w >= screen.w - 0.5 && b.h >= screen.h - 0.5) continue;
    EXPECT_TRUE(Inside(b, safe)) << c["name"] << " is not inside the safe area";
    EXPECT_GT(b.w, 0);
    controls.emplace_back(c["name"], b);
  }
  EXPECT_FALSE(controls.empty());
  // While a level is played the restore meter is on screen with the rest, and it must
  // keep clear of them like any control.
  const bool playing = only.empty() && dump["menu"] == false;
  const bool meterListed =
      std::any_of(controls.begin(), controls.end(), [](const auto& c) { return c.first == "Hud/Meter/Bar"; });
  EXPECT_EQ(meterListed, playing) << "the restore meter is among the controls exactly while play is on";
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(Overlap(controls[i].second, controls[j].second)) << controls[i].first << " overlaps " << controls[j].first;
  if (only.empty() && !layout["object"].is_null()) {
    const Box object = BoxOf(layout["object"]);
    EXPECT_TRUE(Inside(object, screen)) << "the object is not all on screen: " << layout["object"];
    for (const auto& [name, box] : controls) {
      if (name.rfind("Letters/", 0) == 0 || name.rfind("Hud/", 0) == 0) {
        EXPECT_FALSE(Overlap(box, object)) << name << " covers the object";
      }
    }
  }
}

}  // namespace

// Each screen shape, upright with a notch, on its side with one, and a desktop window:
// every control of the menu (its speaker among them), of the play screen (the restore
// meter among them) and of each window is on screen, outside the insets and clear of the
// others, and the keys and the meter leave the object in sight.
TEST(Scenario, EveryScreenShapeShowsEveryControlWhole) {
  ScratchDir probeDir;
  GameRun probe = Play(probeDir, "frames 2\ndump\n");
  ASSERT_EQ(probe.status, 0) << probe.err;
  const std::string wrong = Reversed(WordOf(probe.dumps.at(0)));
  struct Screen {
    const char* size;
    const char* insets;  // top right bottom left
  };
  for (const Screen& s : {Screen{"844 390", "0 47 21 47"}, Screen{"1280 800", "0 0 0 0"}, Screen{"390 844", "47 0 34 0"}}) {
    SCOPED_TRACE(s.size);
    ScratchDir dir;
    // With a network the banner ad stands along the bottom, over everything.
    GameRun r = Play(dir, std::string("network on\nscreen ") + s.size + "\ninsets " + s.insets +
                              "\nframes 2\ndump\n"           // the menu
                              "tap start\nframes 3\ndump\n"  // 0: play
                              "type " +
                              wrong +
                              "\nwait 2.1\ndump\n"                                  // 1: play, skip shown
                              "tap settings\nframes 3\ndump\ntap settings-close\n"  // 2: settings
                              "tap store\nwait 1\ndump\ntap store-close\nwait 1\n"  // 3: store
                              "solve\nwait 2.4\n" +
                              WAIT_FOR_END_WINDOW +
                              "\ndump\n"                          // 4: end window
                              "tap continue\nframes 3\ndump\n");  // 5: the next level
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 7u);
    EXPECT_EQ(r.dumps[0]["menu"], true);
    EXPECT_EQ(r.dumps[2]["skip_button"], true);
    EXPECT_EQ(r.dumps[3]["window"], "settings");
    EXPECT_EQ(r.dumps[4]["window"], "store");
    EXPECT_EQ(r.dumps[5]["window"], "endgame");
    EXPECT_EQ(r.dumps[5]["end_window"]["continue"], true);
    const char* names[] = {"menu", "play", "play after a wrong word", "settings", "store", "end window", "next level"};
    for (std::size_t i = 0; i < r.dumps.size(); ++i) ExpectReachableControlsFit(r.dumps[i], names[i]);
  }
}

TEST(Scenario, TypeReadsUtf8AndRefusesALetterTheKeysCannotSpell) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 2\ntype caf\xC3\xA9\n", "type expects letters of the en alphabet: letter '\xC3\xA9' is not in the alphabet"},
      {"frames 2\ntype c\xC3\n",
       "type expects letters of the en alphabet: not UTF-8 at byte 1 (0xC3): the sequence is cut short"},
      {"frames 2\ntap key \xC3\xB1\n", "tap key expects letters of the en alphabet: letter '\xC3\xB1' is not in the alphabet"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    GameRun r = Play(scratch, c.script);
    EXPECT_EQ(r.status, 3) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}
