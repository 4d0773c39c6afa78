// Keyboard play through the driver's `key`, as the window and the page deliver a real
// keyboard: a level started, typed, won and the next one begun without a touch, and the
// settings and store windows closed from the keyboard. A returning player (the guide seen).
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

std::string Typed(const std::string& word) {
  std::string s;
  for (char c : word) s += std::string("key ") + static_cast<char>(std::tolower(static_cast<unsigned char>(c))) + "\nframes 1\n";
  return s;
}

}  // namespace

TEST(KeyboardScenario, ALevelIsStartedWonAndTheNextBegunWithoutATouch) {
  ScratchDir scratch;
  const std::string word = qb::test::LevelWords()[0];
  const std::vector<json> d = PlayReturning(scratch, 5,
                                            "frames 2\nkey enter\nframes 2\ndump\n" + Typed(word) +
                                                "wait 6.4\ndump\nkey space\nframes 3\ndump\nkey space\nframes 2\ndump\n");
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0]["menu"], false) << "Enter pressed the start button";
  EXPECT_EQ(d[0]["letters_ui"], true);
  ASSERT_EQ(d[1]["window"], "endgame") << "the typed word won: " << d[1].dump();
  EXPECT_EQ(d[1]["end_window"]["continue"], true);
  EXPECT_EQ(d[2]["window"], nullptr) << "Space pressed continue";
  EXPECT_NE(d[2]["level_index"], d[1]["level_index"]);
  EXPECT_EQ(d[2]["menu"], true);
  EXPECT_EQ(d[3]["menu"], false) << "and started the next level";
  EXPECT_GT(d[3]["money"].get<int>(), d[0]["money"].get<int>());
}

TEST(KeyboardScenario, EscapeEnterAndSpaceCloseSettingsAndTheStore_AndPressNothingBeneath) {
  struct Case {
    const char* open;
    const char* key;
  };
  const Case cases[] = {{"settings", "escape"}, {"settings", "enter"}, {"store", "escape"}, {"store", "space"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " closed by " + c.key);
    ScratchDir scratch;
    const std::vector<json> d = PlayReturning(
        scratch, 5, std::string("frames 2\ntap ") + c.open + "\nframes 20\ndump\nkey " + c.key + "\nframes 20\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["window"], c.open);
    EXPECT_EQ(d[1]["window"], nullptr);
    EXPECT_EQ(d[1]["menu"], true) << "the key that closed the window did not also press the start button beneath it";
  }
}

// The focus ring as a player's window walks it (`keyboard player`: Tab moves the ring):
// Tab to the start, Enter; the word typed; Tab to the end window's continue, which is
// all the ring can reach under the window, Enter; then the same to start the next level.
TEST(KeyboardScenario, TheFocusRingWinsALevelAndStartsTheNextWithTabAndEnter) {
  ScratchDir scratch;
  const std::string word = qb::test::LevelWords()[0];
  const std::string toStart = "key tab\nkey tab\nkey tab\nkey tab\nkey tab\ndump\n";
  const std::vector<json> d = PlayReturning(scratch, 5,
                                            "frames 2\nkeyboard player\ndump\n" + toStart + "key enter\nframes 2\ndump\n" +
                                                Typed(word) + "wait 6.4\nkey tab\ndump\nkey enter\nframes 3\ndump\n" + toStart +
                                                "key enter\nframes 2\ndump\nkeyboard designer\nkey shift+tab\ndump\n");
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[0]["focus"], nullptr) << "no ring until the keyboard asks for it";
  ASSERT_FALSE(d[1]["focus"].is_null());
  EXPECT_EQ(d[1]["focus"]["name"], "Menu/StartButton") << "after the store, settings and mute buttons and the day's card";
  EXPECT_EQ(d[2]["menu"], false) << "Enter pressed the focused start";
  EXPECT_EQ(d[2]["focus"], nullptr) << "the start went with the menu, and the focus with it";
  ASSERT_EQ(d[3]["window"], "endgame") << d[3].dump();
  ASSERT_FALSE(d[3]["focus"].is_null());
  EXPECT_EQ(d[3]["focus"]["name"], "EndGameWindow/Panel/Card/Continue");
  EXPECT_EQ(d[4]["window"], nullptr) << "Enter pressed continue";
  EXPECT_EQ(d[4]["menu"], true);
  EXPECT_EQ(d[5]["focus"]["name"], "Menu/StartButton");
  EXPECT_EQ(d[6]["menu"], false) << "and started the next level";
  EXPECT_NE(d[6]["level_index"], d[0]["level_index"]);
  EXPECT_FALSE(d[7]["focus"].is_null()) << "Shift+Tab walks the ring in the designer's keyboard too";
}

// Tab stays the level designer's skip in the driver unless the script asks for a
// player's keyboard.
TEST(KeyboardScenario, TabIsTheDesignersSkipUntilThePlayersKeyboardIsAskedFor) {
  for (const bool player : {false, true}) {
    SCOPED_TRACE(player ? "player" : "designer");
    ScratchDir scratch;
    const std::vector<json> d = PlayReturning(
        scratch, 5,
        std::string("frames 2\n") + (player ? "keyboard player\n" : "") + "tap start\nframes 3\nkey tab\nwait 3\ndump\n");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["window"], player ? json(nullptr) : json("endgame"));
    EXPECT_EQ(d[0]["focus"].is_null(), !player);
  }
}
