// Keyboard play through the driver's `key`, as the window and the page deliver a real
// keyboard: a level started, typed, won and the next one begun without a touch, and the
// settings and store windows closed from the keyboard. A returning player (the guide seen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/scenarios/ReturningPlayer.h"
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
