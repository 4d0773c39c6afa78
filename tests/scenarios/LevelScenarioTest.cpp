// Whole levels through the driver, as QA plays them: the built game runs a script on
// virtual time and every `dump` line is read back. Each run is seeded and has a data
// folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::ReadBytes;
using qb::test::ScratchDir;
using qb::test::WriteBytes;

namespace {

const std::string SOURCE_CONTENT = std::string(QB_SOURCE_DIR) + "/content";

struct GameRun {
  int status = -1;
  std::vector<json> dumps;
  std::string err;
  std::string log;
};

int RunGame(const std::string& content, const ScratchDir& scratch, const std::string& script) {
  WriteBytes(scratch / "script.txt", script);
  const std::string cmd = std::string("'") + QB_QUORBLE_BINARY + "' --headless --seed 11 --network off --script '" +
                          (scratch / "script.txt") + "' --data-dir '" + (scratch / "data") + "' --content '" + content +
                          "' >'" + (scratch / "out.txt") + "' 2>'" + (scratch / "err.txt") + "'";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs the game on `script`; with `levels` set, on a copy of the content folder whose
// level list is that text. A returning player has had the first-level tutorial in an
// earlier launch, so the keys are there from the first tap.
GameRun Play(const ScratchDir& scratch, const std::string& script, const std::string& levels = "", bool returning = true) {
  std::string content = SOURCE_CONTENT;
  if (!levels.empty()) {
    content = scratch / "content";
    std::filesystem::create_directories(content);
    for (const auto& e : std::filesystem::directory_iterator(SOURCE_CONTENT))
      if (e.path().filename() != "levels.json")
        std::filesystem::create_symlink(e.path(), std::filesystem::path(content) / e.path().filename());
    WriteBytes(content + "/levels.json", levels);
  }
  GameRun r;
  if (returning && RunGame(content, scratch, "frames 2\ntap start\nquit\n") != 0) {
    r.err = ReadBytes(scratch / "err.txt");
    return r;
  }
  r.status = RunGame(content, scratch, script);
  r.err = ReadBytes(scratch / "err.txt");
  r.log = ReadBytes(scratch / "data/debug.log");
  std::istringstream out(ReadBytes(scratch / "out.txt"));
  for (std::string line; std::getline(out, line);)
    if (!line.empty() && line[0] == '{') r.dumps.push_back(json::parse(line));
  return r;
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
               "frames 2\ntap start\ndump\n"             // 0: playing
               "type " + Reversed(word) + "\ndump\n"  // 1: full and wrong: judging
               "wait 2.1\ndump\n"                      // 2: cleared for another try
               "solve\ndump\n"                         // 3: right: judging
               "wait 2.4\ndump\n"                      // 4: the end window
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
  for (int i = 0; i < 2; ++i) script += std::string("tap start\nsolve\nwait 2.4\n") + WAIT_FOR_END_WINDOW + "\ntap continue\ndump\n";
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
  GameRun r = Play(scratch, "frames 2\ndump\n", R"([{"word": "chair", "model": "chair"}, {"word": "", "model": "chair"}])", false);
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
