// The word puzzle in the level scene, through taps on the real keys and answer row:
// dealing the keys, filling the answer past frozen letters, taking letters back,
// judging a full answer, and the answer queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "level/KeyboardTyping.h"
#include "platform/core/Input.h"
#include "tests/level/LevelFixture.h"

using namespace qb;
using namespace qb::test;

namespace {

// The deal as the game defines it, from the same seed sequence: one clock-seeded pick of
// the backdrop at the level start, then one generator for the deal that draws every
// filler first, in key order, and then the shuffle.
std::string ExpectedDeal(std::uint64_t seed, const std::string& word, int keys) {
  SeedSource seeds(seed);
  seeds.NextSeed();  // the backdrop
  SystemRandom r(seeds.NextSeed());
  std::string buffer = word;
  // English fillers: A to Z, drawn uniformly.
  while (static_cast<int>(buffer.size()) < keys) buffer += static_cast<char>('A' + r.Next(26));
  for (std::size_t i = 0; i < buffer.size(); ++i)
    std::swap(buffer[i], buffer[static_cast<std::size_t>(r.Next(static_cast<int>(i) + 1))]);
  return buffer;
}

std::map<char, int> Count(const std::string& s) {
  std::map<char, int> c;
  for (char ch : s) ++c[ch];
  return c;
}

}  // namespace

TEST(Deal, WordLettersAndFillersShuffledOverEveryShownKey) {
  for (std::uint64_t seed : {1u, 2u, 77u}) {
    LevelScene s({{"apple"}, 12, 10, seed});
    s.Frames(1);
    const std::string keys = s.KeyLetters();
    EXPECT_EQ(keys, ExpectedDeal(seed, "APPLE", 12)) << "seed " << seed;
    auto have = Count(keys);
    for (auto [letter, n] : Count("APPLE")) EXPECT_GE(have[letter], n) << letter;
    for (int i = 0; i < 12; ++i) {
      EXPECT_TRUE(s.Key(i).GetNode().ActiveSelf());
      EXPECT_GE(keys[static_cast<std::size_t>(i)], 'A');
      EXPECT_LE(keys[static_cast<std::size_t>(i)], 'Z');
      EXPECT_EQ(s.Key(i).BttnText()->text, std::string(1, keys[static_cast<std::size_t>(i)]));
      EXPECT_EQ(s.Key(i).Index(), i);
    }
  }
}

TEST(Deal, EveryKeyOrderIsReachable) {
  // The shuffle draws k in [0, i], so over many seeds the word's first letter lands on
  // every key of a three-key keyboard about equally often.
  std::map<int, int> where;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    LevelScene s({{"XYZ"}, 3, 3, seed});
    s.Frames(1);
    where[static_cast<int>(s.KeyLetters().find('X'))]++;
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(where[i], 100, 35) << "key " << i;
}

TEST(Deal, SameSeedSameKeyboard) {
  LevelScene a({{"GUITAR"}, 12, 10, 5}), b({{"GUITAR"}, 12, 10, 5});
  a.Frames(1);
  b.Frames(1);
  EXPECT_EQ(a.KeyLetters(), b.KeyLetters());
}

TEST(Typing, TapsFillFromTheLeftAndAnAnswerTapTakesTheLastBack) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("XCATYZ");
  s.TapKey(1);
  s.TapKey(0);
  EXPECT_EQ(s.Answer(), "CX_");
  EXPECT_FALSE(s.Key(0).GetNode().ActiveSelf());
  EXPECT_EQ(s.wordChanges, 2);
  s.TapAnswer();
  EXPECT_EQ(s.Answer(), "C__");
  EXPECT_TRUE(s.Key(0).GetNode().ActiveSelf()) << "the key of the removed letter comes back";
  EXPECT_EQ(s.wordChanges, 2) << "taking back is not a word change";
}

TEST(Typing, RepeatedLetterKeysFillEitherSlot) {
  LevelScene s({{"APPLE"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("PAPLEQ");
  s.TapKey(1);
  s.TapKey(2);  // the second P key fills slot 1
  s.TapKey(0);  // the first P key fills slot 2
  EXPECT_EQ(s.Answer(), "APP__");
  bool done = false;
  EXPECT_TRUE(s.m->WordIsCorrect(done));
  EXPECT_FALSE(done);
}

TEST(Typing, TypedLettersAndAnswerTapsStepOverAFrozenLetter) {
  LevelScene s({{"CATS"}, 12, 10, SeedWhoseLampPicks(3, 0)});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATSXY");
  s.TapKey(0);
  s.m->FrozenRandomLetter();  // missing A, T, S: freezes A into slot 1
  ASSERT_EQ(s.Answer(), "CA__");
  ASSERT_TRUE(s.m->WordLetters().back().IsFrozen());
  s.TapKey(4);
  EXPECT_EQ(s.Answer(), "CAX_") << "the next letter steps over the frozen one";
  s.TapAnswer();
  EXPECT_EQ(s.Answer(), "CA__");
  s.TapAnswer();
  EXPECT_EQ(s.Answer(), "_A__");
  s.TapAnswer();
  EXPECT_EQ(s.Answer(), "_A__") << "only the frozen letter is left: nothing to take back";
  EXPECT_FALSE(s.Key(1).GetNode().ActiveSelf()) << "the frozen letter's key stays hidden";
}

TEST(Judging, FullWrongAnswerLocksAndStartsTheLoseRoutine) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("TACXYZ");
  s.Type("TAC");
  EXPECT_TRUE(s.m->LockClickButtons());
  EXPECT_FALSE(s.m->WordIsCompleted());
  EXPECT_TRUE(s.e.Log().Contains("Check initialized"));
  EXPECT_TRUE(s.e.Log().Contains(" (current.Word: CAT) != (tmp_word: TAC)"));
  s.TapKey(3);
  EXPECT_TRUE(s.Key(3).GetNode().ActiveSelf()) << "keys are ignored while judging";
  EXPECT_EQ(s.Answer(), "TAC");
  s.TapAnswer();
  EXPECT_EQ(s.Answer(), "TAC") << "the answer row is ignored while judging";
}

TEST(Judging, FullRightAnswerCompletesTheWordAndLocks) {
  LevelScene s({{"cat"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("TACXYZ");
  s.Type("CAT");
  EXPECT_TRUE(s.m->LockClickButtons());
  EXPECT_TRUE(s.m->WordIsCompleted());
  EXPECT_TRUE(s.e.Log().Contains("\xEF\xBF\xBD\xEF\xBF\xBD! (current.Word: CAT) != (tmp_word: CAT)"));
  s.TapKey(3);
  EXPECT_TRUE(s.Key(3).GetNode().ActiveSelf());
}

struct CorrectCase {
  const char* typed;  // letters typed on the keys C, A, T, X, Q, Z, for the word CATS
  bool correct, completed;
};

class WordIsCorrectTable : public ::testing::TestWithParam<CorrectCase> {};

TEST_P(WordIsCorrectTable, AnswersWhetherEveryPlacedLetterFits) {
  LevelScene s({{"CATS"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXQZ");
  for (char c : std::string(GetParam().typed)) s.TapLetter(c);
  bool done = true;
  EXPECT_EQ(s.m->WordIsCorrect(done), GetParam().correct) << GetParam().typed;
  EXPECT_EQ(done, GetParam().completed) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Cases, WordIsCorrectTable,
                         ::testing::Values(CorrectCase{"", true, false}, CorrectCase{"C", true, false},
                                           CorrectCase{"CAT", true, false}, CorrectCase{"X", false, false},
                                           CorrectCase{"CAX", false, false}));

TEST(WordIsCorrect, GapBeforeTheLastLetterStillCountsAsCorrect) {
  LevelScene s({{"CAT"}, 12, 10, SeedWhoseLampPicks(3, 2)});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.m->FrozenRandomLetter();  // T into slot 2
  s.TapLetter('C');
  ASSERT_EQ(s.Answer(), "C_T");
  bool done = true;
  EXPECT_TRUE(s.m->WordIsCorrect(done));
  EXPECT_FALSE(done);
}

TEST(WordIsCorrect, FullRightAnswerIsCorrectAndCompleted) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.Type("CAT");
  bool done = false;
  EXPECT_TRUE(s.m->WordIsCorrect(done));
  EXPECT_TRUE(done);
}

TEST(GetLetterByChar, FindsTheFirstShownKeyWhateverTheCase) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.SetKeys("XAYAZ");
  EXPECT_EQ(s.m->GetLetterByChar(Letter{U'a'}), &s.Key(1));
  s.Key(1).GetNode().SetActive(false);
  EXPECT_EQ(s.m->GetLetterByChar(Letter{U'A'}), &s.Key(3));
  s.Key(3).GetNode().SetActive(false);
  EXPECT_EQ(s.m->GetLetterByChar(Letter{U'a'}), nullptr) << "hidden keys are never returned";
}

TEST(KeyboardTyping, TypedLettersPressTheirKeysAndBackspaceTakesOneBack) {
  LevelScene s({{"CAT"}});  // the scene builder adds the keyboard reader
  ASSERT_NE(s.m->GetNode().GetComponent<KeyboardTyping>(), nullptr);
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.e.GetInput().TypeText("c");
  s.e.GetInput().TypeText("q");  // no such key: nothing happens
  s.e.GetInput().TypeText("a");
  s.Frames(1);
  EXPECT_EQ(s.Answer(), "CA_");
  s.e.GetInput().PressKey(Key::Backspace);
  s.Frames(1);
  EXPECT_EQ(s.Answer(), "C__");
}
