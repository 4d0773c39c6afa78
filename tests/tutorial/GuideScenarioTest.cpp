// The first-level guide through the headless driver, on a fresh install each: a finger
// on the moving hand strikes as one beside it does, the hand takes no tap meant for a
// window, and the type hint keeps clear of the banner and every button whatever the
// screen's shape.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::ReadBytes;
using qb::test::ScratchDir;

namespace {

qb::test::GameLaunch Launch(const ScratchDir& scratch, const std::string& script = "", bool network = false) {
  qb::test::GameLaunch launch;
  launch.script = script;
  launch.dataDir = scratch / "data";
  launch.seed = 7;
  launch.network = network;
  launch.workDir = scratch.Path();
  return launch;
}

std::vector<json> Dumps(const std::string& out) {
  std::vector<json> dumps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
  return dumps;
}

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

Box BoxOf(const json& j) { return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()}; }

bool Overlap(const Box& a, const Box& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

std::string At(const Box& b) {
  return std::to_string(std::lround(b.x + b.w / 2)) + " " + std::to_string(std::lround(b.y + b.h / 2));
}

int Strikes(const json& dump) { return dump["strikes"]["count"].get<int>(); }

int Touches(const ScratchDir& scratch) {
  std::istringstream log(ReadBytes(scratch / "data/debug.log"));
  int n = 0;
  for (std::string line; std::getline(log, line);) n += line.find("TOUCH") != std::string::npos;
  return n;
}

}  // namespace

// A finger put on the hand counts from the frame it lands, as beside the hand: 16 held
// frames and the lifting frame are 17 qualifying frames, and the 17th strikes.
TEST(GuideScenario, AFingerOnTheHandStrikesAsOneBesideItAndHidesTheHand) {
  ScratchDir onHand;
  qb::test::LiveGame game(Launch(onHand));
  game.Send("frames 2\ntap start");
  const json shown = game.Dump();
  ASSERT_TRUE(shown["tutorial"]["hand"].get<bool>());
  ASSERT_TRUE(shown["tutorial"]["hand_rect"].is_array());
  const Box hand = BoxOf(shown["tutorial"]["hand_rect"]);
  game.Send("hold 16 at " + At(hand));
  const json struck = game.Dump();
  game.Send("hold 1200 at " + At(hand));
  const json later = game.Dump();
  ASSERT_EQ(game.Finish("quit").status, 0);
  EXPECT_EQ(Strikes(struck), 1);
  EXPECT_EQ(struck["strikes"]["last_frame"], struck["frame"]) << "the lifting frame struck";
  EXPECT_FALSE(struck["tutorial"]["hand"].get<bool>()) << "the touch dismissed the hand";
  EXPECT_EQ(struck["tutorial"]["hand_rect"], nullptr);
  EXPECT_EQ(Touches(onHand), 2) << "pressed, then gone from under the finger";

  // The same holds on a fresh install, off the hand and off every UI element.
  ScratchDir beside;
  const Box off{hand.x, hand.y - 2 * hand.h, hand.w, hand.h};
  const std::vector<json> d = Dumps(qb::test::RunGame(Launch(beside, "frames 2\ntap start\nhold 16 at " + At(off) +
                                                                         "\ndump\nhold 1200 at " + At(off) + "\ndump\nquit\n"))
                                        .out);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(d[0]["tutorial"]["hand"].get<bool>()) << "this finger was not on the hand";
  EXPECT_EQ(d[0]["strikes"], struck["strikes"]);
  EXPECT_EQ(d[1]["strikes"], later["strikes"]);
  EXPECT_EQ(d[1]["restored"], later["restored"]);
  EXPECT_GT(later["restored"].get<double>(), 0.0);
}

TEST(GuideScenario, HoldAtRejectsAPointOffTheScreenOrAMalformedOne) {
  const char* scripts[] = {"hold 5 at 720 10\n", "hold 5 at 10 1280\n", "hold 5 at -1 10\n",
                           "hold 5 at 10\n",     "hold 5 near 10 10\n", "hold at 10 10\n"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    ScratchDir scratch;
    const qb::test::GameResult r = qb::test::RunGame(Launch(scratch, std::string("frames 2\n") + script));
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(":2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("hold"), std::string::npos) << r.err;
  }
}

// The hand lies beneath every window: a tap on the settings window is the window's,
// wherever the hand swings under it, on the first level (the guide) and the second.
TEST(GuideScenario, TheSettingsSwitchFlipsWhileTheHandIsShownUnderIt) {
  struct Case {
    const char* before;  // from the start tap to the settings button
    bool guide;
  };
  const Case cases[] = {
      {"frames 1", true},  {"frames 2", true},  {"frames 5", true},
      {"frames 20", true}, {"frames 60", true}, {"key tab\nwait 4\ntap continue\ntap start\nframes 2", false},
  };
  std::vector<ScratchDir> scratch(std::size(cases));
  std::vector<qb::test::GameLaunch> launches;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    launches.push_back(
        Launch(scratch[i], std::string("tap start\n") + cases[i].before + "\ntap settings\nframes 20\ntap vibro\ndump\nquit\n"));
  const std::vector<qb::test::GameResult> runs = qb::test::RunGames(launches);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].before);
    ASSERT_EQ(runs[i].status, 0) << runs[i].err;
    const std::vector<json> d = Dumps(runs[i].out);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["window"], "settings");
    EXPECT_FALSE(d[0]["settings"]["vibro"].get<bool>()) << "the switch flipped";
    EXPECT_EQ(d[0]["tutorial"]["hand"].get<bool>(), cases[i].guide) << "the tap left the hand alone";
    EXPECT_EQ(Touches(scratch[i]), 0);
  }
}

TEST(GuideScenario, ATapOnTheOpenWindowOverTheHandIsTheWindowsAlone) {
  ScratchDir scratch;
  qb::test::LiveGame game(Launch(scratch));
  game.Send("tap start\nframes 2\ntap settings\nframes 20");
  const json open = game.Dump();
  ASSERT_EQ(open["window"], "settings");
  ASSERT_TRUE(open["tutorial"]["hand_rect"].is_array());
  game.Send("hold 1 at " + At(BoxOf(open["tutorial"]["hand_rect"])));
  const json after = game.Dump();
  ASSERT_EQ(game.Finish("quit").status, 0);
  EXPECT_TRUE(after["tutorial"]["hand"].get<bool>());
  EXPECT_EQ(after["window"], "settings");
  EXPECT_EQ(Strikes(after), 0) << "the window's finger does not strike";
  EXPECT_EQ(Touches(scratch), 0);
}

// Short strokes that sweep the strikes over the first level's object until the type hint
// shows; then the screen takes every shape in turn while the hint is up.
TEST(GuideScenario, TheTypeHintClearsTheBannerAndEveryButtonAtEveryScreenSize) {
  ScratchDir scratch;
  qb::test::LiveGame game(Launch(scratch, "", true));
  game.Send("frames 2\ntap start\nwait 3");
  const struct {
    const char* stroke;
    int times;
  } cycle[] = {{"drag 0 2 5", 7}, {"drag -2 0 5", 3}, {"drag 0 -2 5", 14},
               {"drag 2 0 5", 6}, {"drag 0 2 5", 7},  {"drag -2 0 5", 3}};
  bool hint = false;
  for (int round = 0; round < 12 && !hint; ++round)
    for (const auto& part : cycle)
      for (int i = 0; i < part.times && !hint; ++i) {
        game.Send(part.stroke);
        hint = game.Dump()["tutorial"]["type_hint"].get<bool>();
      }
  ASSERT_TRUE(hint) << "the strokes never reached half restoration";

  const struct {
    int w, h;
    const char* insets;  // top right bottom left
  } screens[] = {
      {720, 1280, "0 0 0 0"},  {844, 390, "0 0 0 0"},   {844, 390, "0 47 21 47"},  {390, 844, "47 0 34 0"},
      {2400, 1080, "0 0 0 0"}, {1080, 2400, "0 0 0 0"}, {1536, 2048, "0 0 0 0"},   {2048, 1536, "0 0 0 0"},
      {1920, 1080, "0 0 0 0"}, {1280, 720, "0 0 0 0"},  {640, 480, "0 0 0 0"},     {1000, 1000, "0 0 0 0"},
      {300, 2000, "0 0 0 0"},  {2000, 300, "0 0 0 0"},  {16, 16, "0 0 0 0"},       {8192, 16, "0 0 0 0"},
      {16, 8192, "0 0 0 0"},   {8192, 8192, "0 0 0 0"}, {844, 390, "0 300 0 300"},
  };
  for (const auto& s : screens) {
    const std::string shape = std::to_string(s.w) + " x " + std::to_string(s.h) + ", insets " + s.insets;
    SCOPED_TRACE(shape);
    game.Send("screen " + std::to_string(s.w) + " " + std::to_string(s.h) + "\ninsets " + s.insets + "\nframes 1");
    const json d = game.Dump();
    ASSERT_TRUE(d["tutorial"]["type_hint"].get<bool>()) << "the hint is still up";
    ASSERT_TRUE(d["tutorial"]["hint_rect"].is_array());
    const Box hintBox = BoxOf(d["tutorial"]["hint_rect"]);
    const Box safe = BoxOf(d["layout"]["safe"]);
    constexpr double EDGE = 0.01;
    EXPECT_GE(hintBox.x, safe.x - EDGE);
    EXPECT_GE(hintBox.y, safe.y - EDGE);
    EXPECT_LE(hintBox.x + hintBox.w, safe.x + safe.w + EDGE);
    EXPECT_LE(hintBox.y + hintBox.h, safe.y + safe.h + EDGE);
    bool banner = false;
    for (const json& c : d["layout"]["controls"]) {
      banner = banner || c["group"] == "AdBanner";
      EXPECT_FALSE(Overlap(hintBox, BoxOf(c["rect"])))
          << c["name"] << " " << c["rect"] << " under " << d["tutorial"]["hint_rect"];
    }
    EXPECT_TRUE(banner) << "the banner is on screen";
  }
  ASSERT_EQ(game.Finish("quit").status, 0);
}
