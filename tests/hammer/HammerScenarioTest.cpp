// The hammer, its strikes and the first-level tutorial through the headless driver: the
// built game runs a script on virtual time and every `dump` line is read back. Each run
// is seeded and has a data folder of its own; the level list is chosen per test.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::ContentWith;
using qb::test::ReadBytes;
using qb::test::ScratchDir;
using qb::test::SHIPPED_CONTENT;

namespace {

// One level of the shipped list, by model name, as a level list of its own.
std::string OnlyLevel(const std::string& model) {
  json all = json::parse(ReadBytes(SHIPPED_CONTENT + "/levels.json"));
  json one = json::array();
  for (const auto& l : all)
    if (l.value("model", "") == model) one.push_back(l);
  if (one.empty()) ADD_FAILURE() << "no level on the model '" << model << "' in the shipped list";
  return one.dump();
}

struct Game {
  ScratchDir scratch;
  std::string content = SHIPPED_CONTENT;

  explicit Game(const std::string& levels = "") {
    if (!levels.empty()) content = ContentWith(scratch / "content", {{"levels.json", levels}});
  }

  // Runs a script against the same data folder each time, as launches of one install do.
  std::vector<json> Run(const std::string& script, int* status = nullptr) {
    qb::test::GameLaunch launch;
    launch.script = script;
    launch.dataDir = scratch / "data";
    launch.contentDir = content;
    launch.seed = 7;
    launch.workDir = scratch.Path();
    const qb::test::GameResult run = qb::test::RunGame(launch);
    const int code = run.status;
    if (status) *status = code;
    EXPECT_EQ(code, 0) << run.err;
    std::vector<json> dumps;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
      if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
    return dumps;
  }

  // A launch that only gets past the first-level guide, as a returning player has.
  void PlayedBefore() { Run("frames 2\ntap start\nquit\n"); }
};

std::string Highlighted(const json& dump) {
  std::string out;
  for (const auto& k : dump["keys"])
    if (k["highlighted"].get<bool>()) out += k["letter"].get<std::string>();
  return out;
}

int Strikes(const json& dump) { return dump["strikes"]["count"].get<int>(); }

// Short strokes that tilt the view up and down around where it started and pan the aim
// to either side, sweeping the strikes over the object while it turns; `dump` after
// each when asked. One cycle is 40 strokes of 6 frames.
std::string Strokes(int cycles, bool dumpEach) {
  const char* after = dumpEach ? "dump\n" : "";
  const struct {
    const char* stroke;
    int times;
  } cycle[] = {{"drag 0 2 5", 7}, {"drag -2 0 5", 3}, {"drag 0 -2 5", 14},
               {"drag 2 0 5", 6}, {"drag 0 2 5", 7},  {"drag -2 0 5", 3}};
  std::string s;
  for (int c = 0; c < cycles; ++c)
    for (const auto& part : cycle)
      for (int i = 0; i < part.times; ++i) s += std::string(part.stroke) + "\n" + after;
  return s;
}

}  // namespace

// The cup: the aim ray meets its side in every frame, so every held frame qualifies.
TEST(HammerScenario, FreshInstallShowsTheHandThenTheWordHintAtHalfRestoration) {
  Game g(OnlyLevel("cup"));
  // The hand shows at the start tap and goes after its three seconds.
  std::string script = "frames 2\ntap start\ndump\nwait 3\ndump\n";
  // Held frames and the lifting frame all qualify (the start tap's do not: that finger
  // pressed a button): 16 strike nothing, the 17th strikes.
  script += "hold 15\ndump\nhold 0\ndump\n";
  // Until well past half restoration and the hint's three seconds.
  script += Strokes(10, true);
  int status = 0;
  std::vector<json> d = g.Run(script, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(d.size(), 4u + 10 * 40);

  const json& start = d[0];
  EXPECT_TRUE(start["tutorial"]["active"].get<bool>());
  EXPECT_TRUE(start["tutorial"]["hand"].get<bool>());
  EXPECT_EQ(start["tutorial"]["stage"], 0);
  EXPECT_FALSE(start["letters_ui"].get<bool>());
  EXPECT_FALSE(start["bonuses_ui"].get<bool>());
  EXPECT_FALSE(start["hammer"]["blocked"].get<bool>());
  EXPECT_FALSE(d[1]["tutorial"]["hand"].get<bool>());
  EXPECT_TRUE(d[1]["tutorial"]["active"].get<bool>());
  EXPECT_EQ(Strikes(d[2]), 0);
  EXPECT_EQ(Strikes(d[3]), 1);
  EXPECT_EQ(d[3]["strikes"]["last_frame"], d[3]["frame"]);

  // The word hint: from the report that reaches 0.5, for three seconds, hammer stopped.
  std::size_t shown = 0, hidden = 0;
  for (std::size_t i = 4; i < d.size(); ++i) {
    bool hint = d[i]["tutorial"]["type_hint"].get<bool>();
    if (hint && !shown) shown = i;
    if (!hint && shown && !hidden) hidden = i;
    if (!shown) {
      EXPECT_LT(d[i]["restored"].get<double>(), 0.5) << "no hint at " << d[i]["time"];
      EXPECT_EQ(d[i]["tutorial"]["stage"], 0);
    }
  }
  ASSERT_GT(shown, 4u);
  ASSERT_GT(hidden, shown);
  EXPECT_GE(d[shown]["restored"].get<double>(), 0.5);
  EXPECT_LT(d[shown - 1]["restored"].get<double>(), 0.5);
  // Dumps are 6 frames apart: the hint's start and end are each known to a tenth.
  const double lasted = d[hidden]["time"].get<double>() - d[shown]["time"].get<double>();
  EXPECT_GT(lasted, 2.85);
  EXPECT_LT(lasted, 3.15);
  for (std::size_t i = shown; i < hidden; ++i) {
    EXPECT_TRUE(d[i]["hammer"]["stopped"].get<bool>());
    EXPECT_FALSE(d[i]["letters_ui"].get<bool>());
    EXPECT_EQ(d[i]["tutorial"]["stage"], 1);
  }
  const json& typing = d[hidden];
  EXPECT_FALSE(typing["hammer"]["stopped"].get<bool>());
  EXPECT_TRUE(typing["letters_ui"].get<bool>());
  EXPECT_FALSE(typing["bonuses_ui"].get<bool>());
  EXPECT_TRUE(typing["tutorial"]["active"].get<bool>());
  const std::string word = typing["word"];
  ASSERT_EQ(word, "CUP");
  EXPECT_EQ(Highlighted(typing), "C");
}

TEST(HammerScenario, HighlightedKeyWalksTheWordAndTheGuideNeverReturns) {
  Game g(OnlyLevel("cup"));
  // To the typing stage: strokes until the hint has come and gone, then the word.
  std::string script = "frames 2\ntap start\n";
  script += Strokes(8, false) + "wait 4\ndump\n";
  const std::string word = "CUP";
  for (char c : word) script += std::string("tap key ") + c + "\ndump\n";
  std::vector<json> d = g.Run(script);
  ASSERT_EQ(d.size(), 4u);
  ASSERT_EQ(d[0]["word"], word);
  ASSERT_EQ(d[0]["tutorial"]["stage"], 1) << "restored " << d[0]["restored"];
  ASSERT_TRUE(d[0]["letters_ui"].get<bool>());
  const std::vector<std::string> expected{"C", "U", "P", ""};
  for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(Highlighted(d[i]), expected[i]) << "after " << i << " letters";
  EXPECT_EQ(d[3]["answer"], word);
  EXPECT_FALSE(d[3]["tutorial"]["active"].get<bool>());

  // A second launch with the same data folder: no guide at the start tap.
  std::vector<json> again = g.Run("frames 2\ntap start\ndump\nwait 1\ndump\n");
  ASSERT_EQ(again.size(), 2u);
  for (const json& a : again) {
    EXPECT_FALSE(a["tutorial"]["active"].get<bool>());
    EXPECT_FALSE(a["tutorial"]["hand"].get<bool>());
    EXPECT_TRUE(a["letters_ui"].get<bool>());
    EXPECT_TRUE(a["bonuses_ui"].get<bool>());
  }
}

TEST(HammerScenario, TapOnALetterKeyNeverStrikesNorThuds) {
  Game g(OnlyLevel("cup"));
  g.PlayedBefore();
  // 15 held frames and their lifting frame leave the timer due: the next qualifying frame
  // strikes.
  std::vector<json> d = g.Run("frames 2\ntap start\nhold 15\ndump\ntap key C\nframes 2\ndump\nhold 0\ndump\n");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(Strikes(d[0]), 0);
  ASSERT_TRUE(d[0]["letters_ui"].get<bool>());
  // Neither the key's landing frame nor its lifting frame is the hammer's: the due
  // strike waits, and no hit sound starts (nor is cut off).
  EXPECT_EQ(Strikes(d[1]), 0);
  EXPECT_EQ(d[1]["answer"].get<std::string>().substr(0, 1), "C");
  EXPECT_FALSE(d[1]["sounds"].contains("HammerHit")) << d[1]["sounds"].dump();
  EXPECT_EQ(Strikes(d[2]), 1) << "the next touch on the play area takes it";
  EXPECT_EQ(d[2]["sounds"].value("HammerHit", 0), 1) << "with its thud";
}

// The thud is the strike's: none while the swing builds up, one in each strike's frame.
TEST(HammerScenario, TheHitSoundStartsWithEachStrikeAndNotBefore) {
  Game g(OnlyLevel("cup"));
  g.PlayedBefore();
  // Strikes on the 17th and 34th qualifying frames of the hold.
  std::vector<json> d = g.Run("frames 2\ntap start\nhold 40\ndump\n");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(Strikes(d[0]), 2);
  EXPECT_EQ(d[0]["sounds"].value("HammerHit", 0), 2) << d[0]["sounds"].dump();
  std::vector<json> early = g.Run("frames 2\ntap start\nhold 12\ndump\n");
  ASSERT_EQ(early.size(), 1u);
  EXPECT_EQ(Strikes(early[0]), 0);
  EXPECT_FALSE(early[0]["sounds"].contains("HammerHit")) << "no thud before the first strike lands";
}

TEST(HammerScenario, HeldFingerWithSmallDragsRestoresHalfTheObjectInAMinute) {
  // Up, sideways, down past the start, back the other way, up again: the view tilts
  // the object under the aim while the aim pans across it. (How long each level takes
  // to the end is the level report's to hold to its bands.)
  const char* strokes[] = {"drag 0 2 30", "drag -2 0 15", "drag 0 -2 60", "drag 2 0 30", "drag 0 2 30", "drag -2 0 15"};
  const int frames[] = {31, 16, 61, 31, 31, 16};  // each drag's frames and its lifting frame
  for (const char* model : {"cup", "teddy"}) {
    SCOPED_TRACE(model);
    Game g(OnlyLevel(model));
    g.PlayedBefore();
    std::string script = "frames 2\ntap start\n";
    for (int total = 0, i = 0; total < 60 * 60; i = (i + 1) % 6) {
      script += std::string(strokes[i]) + "\n";
      total += frames[i];
    }
    script += "dump\n";
    std::vector<json> d = g.Run(script);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_GE(d[0]["time"].get<double>(), 60.0);
    EXPECT_LE(d[0]["time"].get<double>(), 61.5);
    EXPECT_GE(d[0]["restored"].get<double>(), 0.5);
  }
}

TEST(HammerScenario, ASidewaysDragToItsLimitKeepsTheStrikesOnTheObject) {
  for (const char* drag : {"drag -6 0 20", "drag 6 0 20"}) {
    Game g(OnlyLevel("cup"));
    g.PlayedBefore();
    // The drag turns the aim as far as it goes; a hold after it must still hit.
    std::vector<json> d = g.Run(std::string("frames 2\ntap start\n") + drag + "\ndump\nhold 170\ndump\n");
    ASSERT_EQ(d.size(), 2u) << drag;
    EXPECT_EQ(Strikes(d[1]) - Strikes(d[0]), 10) << drag;  // every 17th of 171 frames
  }
}

TEST(HammerScenario, StrikesLandAtEveryTiltAndSweepOnEveryShape) {
  // A hollow cup, a tall thin bottle, a long low hotdog and flat open scissors: the view
  // goes to the lowest tilt, then climbs in steps of a quarter of the range; at each
  // step the aim visits both sweep limits and the middle, and a hold at each must land
  // every strike it paces.
  struct Aim {
    const char* drag;
    const char* where;
  };
  const Aim sweeps[] = {{"drag -10 0 30", "left limit"}, {"drag 10 0 20", "middle"}, {"drag 10 0 30", "right limit"}};
  for (const char* model : {"cup", "bottle", "hotdog", "scissors"}) {
    Game g(OnlyLevel(model));
    g.PlayedBefore();
    std::string script = "frames 2\ntap start\ndrag 0 -10 30\n";  // the tilt's lower limit
    std::vector<std::string> where;
    for (int step = 0; step < 5; ++step) {
      if (step > 0) script += "drag 0 10 10\n";  // a quarter of the tilt range up
      for (const Aim& a : sweeps) {
        script += std::string(a.drag) + "\ndump\nhold 170\ndump\n";
        where.push_back(std::string(model) + ", tilt step " + std::to_string(step) + ", " + a.where);
      }
    }
    std::vector<json> d = g.Run(script);
    ASSERT_EQ(d.size(), 2 * where.size()) << model;
    // Every 17th of 171 frames: 10, or 11 when the timer carried in from the drags before
    // is nearly due (the drags' frames count too, where their aim meets the object).
    for (std::size_t i = 0; i < where.size(); ++i) {
      EXPECT_GE(Strikes(d[2 * i + 1]) - Strikes(d[2 * i]), 10) << where[i];
      EXPECT_LE(Strikes(d[2 * i + 1]) - Strikes(d[2 * i]), 11) << where[i];
    }
  }
}

// Reduced motion is the player's to flip in the settings window and is kept; it changes
// only how a strike looks, never where strikes land, what they restore or what sounds.
TEST(HammerScenario, ReducedMotionIsStoredAndLeavesEveryStrikeAsItWas) {
  const std::string play = "tap start\nframes 5\nhold 200\ndrag 2 1 40\nhold 120\ndump\nquit\n";
  Game still, moving;
  const std::vector<json> chosen = still.Run("frames 2\ndump\ntap settings\ntap reduced-motion\ndump\nkill\n");
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0]["reduced_motion"], false) << "off on a fresh install";
  EXPECT_EQ(chosen[1]["reduced_motion"], true);
  EXPECT_EQ(chosen[1]["settings"], (json{{"vibro", true}, {"sfx", true}, {"language", "en"}})) << "the other switches untouched";
  moving.Run("frames 2\ntap settings\ntap reduced-motion\ntap reduced-motion\nkill\n");

  const std::vector<json> a = still.Run(play), b = moving.Run(play);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0]["reduced_motion"], true) << "kept across a kill";
  EXPECT_EQ(b[0]["reduced_motion"], false);
  EXPECT_GT(a[0]["strikes"]["count"].get<int>(), 10);
  for (const char* key : {"strikes", "restored", "sounds", "vibrations", "word", "keys"}) EXPECT_EQ(a[0][key], b[0][key]) << key;
}
