// The level result: coins (doubled for a solve without hints while the object is still
// at least half crumpled), the one-time start bonus, the alternating gift, the skip
// payment and the pass counter over the list.
#include <gtest/gtest.h>

#include "common/GlobalData.h"
#include "tests/level/LevelFixture.h"

using namespace qb;
using namespace qb::test;

namespace {

// The default three words give three levels in a row. The lamp, the bomb and the deformation are
// switched on because the tests read or set all three.
LevelSetup ResultSetup(std::vector<std::string> words = {"CAT", "DOG", "COW"}) {
  LevelSetup setup;
  setup.words = std::move(words);
  setup.withBonuses = true;
  setup.withDeform = true;
  return setup;
}

// Solves the current word through its keys and lets the win routine end the level,
// which computes the result.
void Solve(LevelScene& s) {
  const std::string word = s.m->Current().Word();
  // The word's letters go on the first keys in order, so raising click i types letter i: CAT gives
  // keys CATXYZ, and clicks 0, 1, 2 spell CAT.
  s.SetKeys(word + "XYZ");
  // Counted relative to the ends so far, because one scene may be solved several times. A failed
  // ASSERT here returns only from this helper, and the calling test carries on.
  const std::size_t ends = s.gameEnds.size();
  for (std::size_t i = 0; i < word.size(); ++i) s.m->actionButtonClick.Raise(static_cast<int>(i));
  ASSERT_TRUE(s.m->WordIsCompleted());
  s.Wait(2.4);
  ASSERT_EQ(s.gameEnds.size(), ends + 1);
}

// Read a level's result before calling this: the start of the next level clears it.
void MoveOn(LevelScene& s) {
  s.m->ContinueLevel();
  s.Frames(1);
}

}  // namespace

TEST(Result, FirstLevelEverGivesTheStartBonusAndDoubleCoins) {
  LevelScene s(ResultSetup());
  s.Frames(1);
  // A factor of 0.3 is at most one half and no hint is used, so the 50 coins double to 100.
  s.refs.deform->DeformationFactor = 0.3f;
  Solve(s);
  EndGameController& r = *s.refs.endGame;
  EXPECT_EQ(s.prefs.GetInt("StartBonusAdded", 0), 1);
  EXPECT_EQ(r.BombsAdded(), 1);
  EXPECT_EQ(r.LampsAdded(), 1);
  EXPECT_EQ(s.bomb->Count(), 1);
  EXPECT_EQ(s.lamp->Count(), 1);
  EXPECT_EQ(r.Multiplier(), 2);
  EXPECT_EQ(r.VictoryMoney(), 100);
  EXPECT_FLOAT_EQ(r.RestoreProgress(), 0.3f);
}

TEST(Result, LaterLevelsGiveOneGiftThatAlternatesLampAndBomb) {
  LevelScene s(ResultSetup());
  // With the flag already set, the start bonus of one lamp and one bomb is not granted, which
  // leaves the alternating gift to be seen alone.
  s.prefs.SetInt("StartBonusAdded", 1);
  s.Frames(1);
  // Level 1 of the launch offers a lamp, level 2 a bomb, level 3 a lamp.
  const int lamps[] = {1, 0, 1}, bombs[] = {0, 1, 0};
  for (int level = 0; level < 3; ++level) {
    Solve(s);
    EXPECT_EQ(s.refs.endGame->LampsAdded(), lamps[level]) << "level " << level;
    EXPECT_EQ(s.refs.endGame->BombsAdded(), bombs[level]) << "level " << level;
    MoveOn(s);
  }
  // The counts add up over the levels, 1 + 0 + 1 lamps and 0 + 1 + 0 bombs, while LampsAdded and
  // BombsAdded cover one level only.
  EXPECT_EQ(s.lamp->Count(), 2);
  EXPECT_EQ(s.bomb->Count(), 1);
}

TEST(Result, AWrongAnswerFirstMeansNoGift) {
  LevelScene s(ResultSetup());
  s.prefs.SetInt("StartBonusAdded", 1);
  s.Frames(1);
  s.SetKeys("TACXYZ");
  for (int i : {0, 1, 2}) s.m->actionButtonClick.Raise(i);  // TAC: wrong
  // The wrong answer must be judged and counted as a retry before Solve can type the word again.
  s.Wait(2.1);
  ASSERT_EQ(s.refs.endGame->RetriesCount(), 1);
  Solve(s);
  EXPECT_EQ(s.refs.endGame->LampsAdded() + s.refs.endGame->BombsAdded(), 0);
  EXPECT_EQ(s.refs.endGame->Multiplier(), 2) << "retries do not cost the doubling";
}

TEST(Result, AHintUsedMeansNoGiftAndNoDoubling) {
  LevelScene s(ResultSetup());
  s.prefs.SetInt("StartBonusAdded", 1);
  s.Frames(1);
  // Marking the lamp as used is enough to lose both rewards, though Solve still types the whole
  // word itself.
  s.lamp->SetIsUsed(true);
  Solve(s);
  EXPECT_EQ(s.refs.endGame->LampsAdded() + s.refs.endGame->BombsAdded(), 0);
  EXPECT_EQ(s.refs.endGame->Multiplier(), 1);
  EXPECT_EQ(s.refs.endGame->VictoryMoney(), 50);
}

struct RestoreCase {
  float restored;
  int multiplier;
};

class DoublingBoundary : public ::testing::TestWithParam<RestoreCase> {};

// The limit is inclusive: exactly 0.5 still pays 50 * 2 = 100, and the very next float pays 50.
TEST_P(DoublingBoundary, AtMostHalfRestoredDoublesTheCoins) {
  LevelScene s(ResultSetup());
  s.prefs.SetInt("StartBonusAdded", 1);
  s.Frames(1);
  s.refs.deform->DeformationFactor = GetParam().restored;
  Solve(s);
  EXPECT_EQ(s.refs.endGame->Multiplier(), GetParam().multiplier) << GetParam().restored;
  EXPECT_EQ(s.refs.endGame->VictoryMoney(), 50 * GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoublingBoundary,
                         ::testing::Values(RestoreCase{0.0f, 2}, RestoreCase{0.5f, 2},
                                           // the next float above one half
                                           RestoreCase{0.50000006f, 1}, RestoreCase{0.51f, 1}, RestoreCase{1.0f, 1}));

TEST(Result, ASkipPaysTenCoinsAndNoGift) {
  LevelScene s(ResultSetup());
  s.prefs.SetInt("StartBonusAdded", 1);
  s.Frames(1);
  // A skip ends the level at once, so the result is read without any wait, and the end is reported
  // as false.
  s.m->CreateSkip();
  EXPECT_EQ(s.refs.endGame->VictoryMoney(), 10);
  EXPECT_EQ(s.refs.endGame->LampsAdded() + s.refs.endGame->BombsAdded(), 0);
  EXPECT_EQ(s.gameEnds, std::vector<bool>{false});
}

// The bonus hangs on the stored flag and not on a solve. It comes on top of the flat 10 coins.
TEST(Result, TheFirstLevelEverSkippedStillGrantsTheStartBonus) {
  LevelScene s(ResultSetup());
  s.Frames(1);
  s.m->CreateSkip();
  EXPECT_EQ(s.refs.endGame->VictoryMoney(), 10);
  EXPECT_EQ(s.refs.endGame->LampsAdded(), 1);
  EXPECT_EQ(s.refs.endGame->BombsAdded(), 1);
  EXPECT_EQ(s.prefs.GetInt("StartBonusAdded", 0), 1);
}

TEST(Result, OnlyEndingTheLastLevelCountsAPassThroughTheList) {
  // With two words, level 1 is the last. The counter goes 0, 1, 1, 2: it rises as the last level
  // ends, solved or skipped, before MoveOn wraps round to level 0.
  LevelScene s(ResultSetup({"CAT", "DOG"}));
  s.Frames(1);
  s.m->CreateSkip();  // level 0 of 2
  EXPECT_EQ(GlobalData::GlobalLevelsLoopCount(s.prefs), 0);
  MoveOn(s);
  Solve(s);  // level 1, the last
  EXPECT_EQ(GlobalData::GlobalLevelsLoopCount(s.prefs), 1);
  MoveOn(s);
  s.m->CreateSkip();  // level 0 again
  EXPECT_EQ(GlobalData::GlobalLevelsLoopCount(s.prefs), 1);
  MoveOn(s);
  s.m->CreateSkip();  // the last level, skipped
  EXPECT_EQ(GlobalData::GlobalLevelsLoopCount(s.prefs), 2);
}

TEST(Result, ALevelStartClearsTheValues) {
  LevelScene s(ResultSetup());
  s.Frames(1);
  // Solving first fills in coins and the start bonus, so the zeros below show a real reset. The
  // multiplier goes back to 1, not 0.
  Solve(s);
  MoveOn(s);
  EndGameController& r = *s.refs.endGame;
  EXPECT_EQ(r.VictoryMoney(), 0);
  EXPECT_EQ(r.RetriesCount(), 0);
  EXPECT_EQ(r.BombsAdded() + r.LampsAdded(), 0);
  EXPECT_EQ(r.Multiplier(), 1);
  EXPECT_EQ(r.RestoreProgress(), 0.0f);
}
