// The word puzzle on its own, with no engine and no scene: a keyboard of plain letters
// stands in for the keys, and the draws are scripted, so each case names exactly the
// keys and the chances it needs.
#include "level/WordPuzzle.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace qb;
using After = WordPuzzle::After;

namespace {

// A word of the test as the puzzle takes it.
Letters W(const std::string& utf8) { return *LettersFromUtf8(utf8); }

// Keys as letters; a '-' in the labels makes a key without a label.
class FakeKeys final : public LetterKeys {
 public:
  std::u32string letters;
  std::vector<bool> shown;
  std::u32string labels;
  std::vector<std::string> calls;  // SetShown/Deal/Explode in order

  explicit FakeKeys(const std::string& l) { Set(l); }
  void Set(const std::string& l) {
    letters.clear();
    for (Letter c : W(l)) letters += c.code;
    labels = letters;
    shown.assign(letters.size(), true);
  }
  void Set(const std::u32string& l) {
    letters = labels = l;
    shown.assign(l.size(), true);
  }
  // The keys as the player sees them, in UTF-8: hidden keys as '.'.
  std::string Visible() const {
    Letters s;
    for (std::size_t k = 0; k < letters.size(); ++k) s.push_back(Letter{shown[k] ? letters[k] : U'.'});
    return Utf8Of(s);
  }
  std::string Text() const {
    Letters s;
    for (char32_t c : letters) s.push_back(Letter{c});
    return Utf8Of(s);
  }

  int Count() const override { return static_cast<int>(letters.size()); }
  Letter Value(int key) const override { return Letter{letters.at(static_cast<std::size_t>(key))}; }
  std::optional<std::string> Label(int key) const override {
    const char32_t c = labels.at(static_cast<std::size_t>(key));
    if (c == U'-') return std::nullopt;
    return Utf8Of(Letter{c});
  }
  bool Shown(int key) const override { return shown.at(static_cast<std::size_t>(key)); }
  void SetShown(int key, bool on) override {
    shown.at(static_cast<std::size_t>(key)) = on;
    calls.push_back((on ? "show " : "hide ") + std::to_string(key));
  }
  void Deal(int key, Letter letter) override {
    letters.at(static_cast<std::size_t>(key)) = letter.code;
    labels.at(static_cast<std::size_t>(key)) = letter.code;
    calls.push_back("deal " + std::to_string(key));
  }
  void Explode(int key) override { calls.push_back("explode " + std::to_string(key)); }
};

// Scripted draws: returns the queued values and records each bound it was asked for.
struct Script {
  std::deque<int> values;
  std::vector<int> bounds;
  WordPuzzle::Draw Draw() {
    return [this](int n) {
      bounds.push_back(n);
      EXPECT_FALSE(values.empty()) << "a draw nobody scripted (bound " << n << ")";
      if (values.empty()) return 0;
      const int v = values.front();
      values.pop_front();
      EXPECT_LT(v, n) << "scripted value out of its bound";
      return v;
    };
  }
};

// A puzzle for `word` over the keys `keys`, as if already dealt; every key shown.
struct Puzzle {
  FakeKeys keys;
  std::vector<std::string> log;
  WordPuzzle p{keys, [this](const std::string& line) { log.push_back(line); }};

  Alphabet alphabet;  // English
  Puzzle(const std::string& word, const std::string& keyLetters) : keys(keyLetters) { SetWord(word); }
  // Starts a level with `word`, then puts the keys back as given, so a case names them.
  void SetWord(const std::string& word) {
    const std::u32string kept = keys.letters;
    Script any;
    any.values.assign(static_cast<std::size_t>(2 * keys.Count()), 0);
    p.CreateButtons(W(word), alphabet, [&] { return any.Draw(); });
    keys.Set(kept);
    keys.calls.clear();
  }
  // Types the first shown key carrying each letter, as a tap would.
  void Type(const std::string& letters) {
    for (Letter c : W(letters)) {
      const int key = p.GetLetterByChar(c);
      ASSERT_GE(key, 0) << "no shown key for " << Utf8Of(c);
      ASSERT_TRUE(p.TakesTap(key));
      p.SetWordButton(key, p.GetNextInputIndex(), false);
    }
  }
  // The answer row: letters by slot, '_' for an empty slot, lower case for a frozen one.
  std::string Answer() const {
    std::string a(p.Word().size(), '_');
    for (const auto& l : p.WordLetters()) {
      const char c = static_cast<char>(keys.Value(l.key).code);
      a[static_cast<std::size_t>(l.slot)] = l.frozen ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return a;
  }
};

}  // namespace

TEST(WordPuzzleDeal, WordLettersThenFillersThenShuffleAllFromOneGenerator) {
  FakeKeys keys("     ");
  WordPuzzle p(keys, [](const std::string&) {});
  Script s;
  // Two fillers (B, Z), then the shuffle's draws below 1, 2, 3, 4, 5.
  s.values = {1, 25, 0, 0, 1, 0, 2};
  int generators = 0;
  p.CreateButtons(W("CAT"), Alphabet(), [&] {
    ++generators;
    return s.Draw();
  });
  EXPECT_EQ(generators, 1);
  EXPECT_EQ(s.bounds, (std::vector<int>{26, 26, 1, 2, 3, 4, 5}));
  // CATBZ, then swaps (1,0) ACTBZ, (2,1) ATCBZ, (3,0) BTCAZ, (4,2) BTZAC.
  EXPECT_EQ(keys.Text(), "BTZAC");
  EXPECT_EQ(keys.Visible(), "BTZAC");
  // Every key is hidden before any is dealt, then each is shown and dealt in order.
  const std::vector<std::string> start(keys.calls.begin(), keys.calls.begin() + 5);
  EXPECT_EQ(start, (std::vector<std::string>{"hide 0", "hide 1", "hide 2", "hide 3", "hide 4"}));
  EXPECT_EQ(keys.calls[5], "show 0");
  EXPECT_EQ(keys.calls[6], "deal 0");
  EXPECT_TRUE(p.WordLetters().empty());
}

TEST(WordPuzzleDeal, AnEmptyWordTakesNoGeneratorAndLeavesTheKeys) {
  Puzzle z("CAT", "CATXY");
  z.Type("CA");
  z.keys.shown[4] = false;
  bool asked = false;
  z.p.CreateButtons({}, Alphabet(), [&] {
    asked = true;
    return WordPuzzle::Draw{};
  });
  EXPECT_FALSE(asked);
  EXPECT_TRUE(z.p.WordLetters().empty());
  EXPECT_EQ(z.keys.Visible(), "..TX.") << "the keyboard is left as it was";
  EXPECT_FALSE(z.p.TakesTap(2)) << "no slot to fill";
}

TEST(WordPuzzleTyping, FillsFromTheLeftSteppingOverAFrozenLetter) {
  Puzzle z("CATS", "CATSXY");
  z.p.SetWordButton(1, 1, true);  // A frozen in slot 1
  z.Type("CX");
  EXPECT_EQ(z.Answer(), "CaX_");
  EXPECT_EQ(z.keys.Visible(), "..TS.Y");
  EXPECT_EQ(z.p.GetNextInputIndex(), 3);
}

TEST(WordPuzzleTyping, RepeatedLetterKeysFillEitherSlot) {
  Puzzle z("APPLE", "PAPLEQ");
  for (int key : {1, 2, 0, 3, 4}) z.p.SetWordButton(key, z.p.GetNextInputIndex(), false);
  EXPECT_EQ(z.Answer(), "APPLE");
  ASSERT_TRUE(z.p.Full());
  EXPECT_TRUE(z.p.CheckFinalWord()) << "letters are judged, not keys";
}

TEST(WordPuzzleTyping, ATapIsTakenOnlyOnAShownSlotWhileUnlocked) {
  Puzzle z("CAT", "CATXYZ");
  EXPECT_TRUE(z.p.TakesTap(0));
  EXPECT_FALSE(z.p.TakesTap(-1));
  EXPECT_FALSE(z.p.TakesTap(6));
  z.Type("CAT");
  EXPECT_FALSE(z.p.TakesTap(3)) << "every slot is taken";
  EXPECT_EQ(z.p.GetNextInputIndex(), -1);
  z.p.ResetAllLetters();
  z.p.SetLockClickButtons(true);
  EXPECT_FALSE(z.p.TakesTap(3)) << "locked while an answer is judged";
}

TEST(WordPuzzleTakingBack, TheHighestTypedSlotGoesFirstAndFrozenLettersStay) {
  Puzzle z("CATS", "CATSXY");
  z.Type("C");
  z.p.SetWordButton(1, 1, true);  // A frozen in slot 1
  z.Type("X");
  ASSERT_EQ(z.Answer(), "CaX_");
  const char* expected[] = {"Ca__", "_a__", "_a__"};
  const After after[] = {After::Redraw, After::Redraw, After::Nothing};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(z.p.TryResetLastLetter(), after[i]) << "take-back " << i;
    EXPECT_EQ(z.Answer(), expected[i]) << "take-back " << i;
  }
  EXPECT_EQ(z.keys.Visible(), "C.TSXY") << "typed keys come back, the frozen one does not";
}

TEST(WordPuzzleTakingBack, ResetAllLettersKeepsOnlyFrozenOnes) {
  Puzzle z("CATS", "CATSXY");
  z.Type("CX");
  z.p.SetWordButton(3, 3, true);
  z.p.ResetAllLetters();
  EXPECT_EQ(z.Answer(), "___s");
  EXPECT_EQ(z.keys.Visible(), "CAT.XY");
}

struct JudgeCase {
  const char* word;
  const char* keys;
  const char* typed;
  bool right;
};

class WordPuzzleJudging : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(WordPuzzleJudging, LocksAndCompletesOnlyTheWord) {
  const JudgeCase& c = GetParam();
  Puzzle z(c.word, c.keys);
  z.Type(c.typed);
  ASSERT_TRUE(z.p.Full());
  EXPECT_EQ(z.p.CheckFinalWord(), c.right) << c.typed;
  EXPECT_TRUE(z.p.LockClickButtons()) << "judging locks either way";
  EXPECT_EQ(z.p.WordIsCompleted(), c.right);
  EXPECT_EQ(Utf8Of(z.p.GetCurrentGatheredWord()), c.typed);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordPuzzleJudging,
                         ::testing::Values(JudgeCase{"CAT", "CATXYZ", "CAT", true}, JudgeCase{"CAT", "CATXYZ", "TAC", false},
                                           JudgeCase{"CAT", "CATXYZ", "CAX", false},
                                           // A filler that shows the right letter is as good as the word's own key.
                                           JudgeCase{"CAT", "XTACTZ", "CAT", true}));

TEST(WordPuzzleJudging, ANewLevelClearsTheCompletedWord) {
  Puzzle z("CAT", "CATXYZ");
  z.Type("CAT");
  ASSERT_TRUE(z.p.CheckFinalWord());
  z.SetWord("DOG");
  EXPECT_FALSE(z.p.WordIsCompleted());
  EXPECT_TRUE(z.p.WordLetters().empty());
}

struct CorrectCase {
  const char* typed;  // typed from the left on the keys C, A, T, X, Q, Z, for CATS
  int frozenSlot;     // -1: none; else the word's letter frozen there (S in slot 3)
  bool correct, completed;
};

class WordPuzzleCorrectSoFar : public ::testing::TestWithParam<CorrectCase> {};

TEST_P(WordPuzzleCorrectSoFar, EveryPlacedLetterMatchesItsSlot) {
  const CorrectCase& c = GetParam();
  Puzzle z("CATS", "CATXQZS");
  if (c.frozenSlot >= 0) z.p.SetWordButton(6, c.frozenSlot, true);
  z.Type(c.typed);
  bool done = true;
  EXPECT_EQ(z.p.WordIsCorrect(done), c.correct) << c.typed;
  EXPECT_EQ(done, c.completed) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(Cases, WordPuzzleCorrectSoFar,
                         ::testing::Values(CorrectCase{"", -1, true, false}, CorrectCase{"C", -1, true, false},
                                           CorrectCase{"X", -1, false, false}, CorrectCase{"CAX", -1, false, false},
                                           CorrectCase{"C", 3, true, false},  // a gap before the last letter
                                           CorrectCase{"CAT", 3, true, true}, CorrectCase{"CAX", 3, false, false}));

TEST(WordPuzzleSearch, FindsTheFirstShownLabelledKeyInAnyCase) {
  Puzzle z("CAT", "XAYAZA");
  z.keys.labels[1] = U'-';  // a key without a label is never found
  EXPECT_EQ(z.p.GetLetterByChar(Letter{U'a'}), 3);
  z.keys.shown[3] = false;
  EXPECT_EQ(z.p.GetLetterByChar(Letter{U'A'}), 5);
  z.keys.shown[5] = false;
  EXPECT_EQ(z.p.GetLetterByChar(Letter{U'a'}), -1);
}

TEST(WordPuzzleLamp, FreezesTheDrawnMissingLetterIntoItsOwnSlot) {
  // The draw picks among the missing slots in slot order: with C typed, A, T, S miss.
  const char* expected[] = {"Ca__", "C_t_", "C__s"};
  for (int k = 0; k < 3; ++k) {
    Puzzle z("CATS", "CATSXY");
    z.Type("C");
    Script pick;
    pick.values = {k};
    EXPECT_EQ(z.p.FrozenRandomLetter(pick.Draw()), After::Redraw);
    EXPECT_EQ(pick.bounds, std::vector<int>{3});
    EXPECT_EQ(z.Answer(), expected[k]);
    EXPECT_EQ(z.log, (std::vector<std::string>{"word is correct->False", std::string(1, "ATS"[k])}));
  }
}

TEST(WordPuzzleLamp, AWrongLetterSendsTheTypedLettersBackFirst) {
  Puzzle z("CATS", "CATSXY");
  z.Type("CX");
  Script pick;
  pick.values = {0};
  z.p.FrozenRandomLetter(pick.Draw());
  EXPECT_EQ(pick.bounds, std::vector<int>{4}) << "the typed C went back too: all four miss";
  EXPECT_EQ(z.Answer(), "c___");
  EXPECT_EQ(z.keys.Visible(), ".ATSXY");
  EXPECT_EQ(z.log.front(), "word is not correct");
}

TEST(WordPuzzleLamp, TheLastMissingLetterAsksForTheJudging) {
  Puzzle z("CAT", "CATXYZ");
  z.Type("CA");
  Script pick;
  pick.values = {0};
  EXPECT_EQ(z.p.FrozenRandomLetter(pick.Draw()), After::RedrawAndJudge);
  EXPECT_EQ(z.Answer(), "CAt");
}

TEST(WordPuzzleLamp, DrawsNothingWhileLockedOrComplete) {
  Puzzle locked("CAT", "CATXYZ");
  locked.p.SetLockClickButtons(true);
  Script pick;
  EXPECT_EQ(locked.p.FrozenRandomLetter(pick.Draw()), After::Nothing);
  EXPECT_TRUE(locked.log.empty());

  Puzzle done("CAT", "CATXYZ");
  done.Type("CAT");
  EXPECT_EQ(done.p.FrozenRandomLetter(pick.Draw()), After::Nothing);
  EXPECT_EQ(done.log, std::vector<std::string>{"word is correct->True"});
  EXPECT_TRUE(pick.bounds.empty());
}

TEST(WordPuzzleLamp, WithoutAShownKeyForTheLetterPlacesNothing) {
  Puzzle z("CAT", "XYZQRS");
  Script pick;
  pick.values = {1};
  EXPECT_EQ(z.p.FrozenRandomLetter(pick.Draw()), After::Redraw);
  EXPECT_TRUE(z.p.WordLetters().empty());
  EXPECT_EQ(z.log, std::vector<std::string>{"word is correct->False"});
}

struct BombCase {
  const char* keys;
  const char* typed;  // typed before the bomb
  const char* left;   // the keyboard after it, hidden keys as '.'
  const char* answer;
};

class WordPuzzleBomb : public ::testing::TestWithParam<BombCase> {};

TEST_P(WordPuzzleBomb, KeepsOneKeyPerLetterOfTheWord) {
  const BombCase& c = GetParam();
  Puzzle z("CAT", c.keys);
  z.Type(c.typed);
  EXPECT_EQ(z.p.ExplodeWrongLetters(), After::Redraw);
  EXPECT_EQ(z.keys.Visible(), c.left) << c.keys << " after " << c.typed;
  EXPECT_EQ(z.Answer(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordPuzzleBomb,
                         ::testing::Values(BombCase{"CATXYA", "", "CAT...", "___"},
                                           // The typed C still reserves a key: its filler twin survives.
                                           BombCase{"CXCATY", "C", "..CAT.", "C__"},
                                           // A wrong answer goes back to the keys before the removal.
                                           BombCase{"CATXYZ", "CX", "CAT...", "___"},
                                           // Repeated keys beyond the word's count go.
                                           BombCase{"TTCCAA", "", "T.C.A.", "___"}));

TEST(WordPuzzleBomb, HidesThenExplodesEachKeyInKeyboardOrder) {
  Puzzle z("CAT", "XCAYTZ");
  z.p.ExplodeWrongLetters();
  EXPECT_EQ(z.keys.calls, (std::vector<std::string>{"hide 0", "explode 0", "hide 3", "explode 3", "hide 5", "explode 5"}));
}

TEST(WordPuzzleBomb, LeavesFrozenLettersAndDoesNothingWhileLockedOrComplete) {
  Puzzle frozen("CAT", "CATXYA");
  frozen.p.SetWordButton(1, 1, true);
  frozen.p.ExplodeWrongLetters();
  EXPECT_EQ(frozen.Answer(), "_a_");
  EXPECT_EQ(frozen.keys.Visible(), "C.T..A") << "the frozen A still counts for the word's A";

  Puzzle locked("CAT", "CATXYZ");
  locked.p.SetLockClickButtons(true);
  EXPECT_EQ(locked.p.ExplodeWrongLetters(), After::Nothing);
  Puzzle done("CAT", "CATXYZ");
  done.Type("CAT");
  EXPECT_EQ(done.p.ExplodeWrongLetters(), After::Nothing);
  EXPECT_EQ(locked.keys.Visible(), "CATXYZ");
  EXPECT_EQ(done.keys.Visible(), "...XYZ");
}

TEST(WordPuzzlePointer, NamesTheFirstShownKeyOfTheLowestMissingSlot) {
  Puzzle z("CAT", "XACATY");
  EXPECT_EQ(z.p.GetNextCorrectLetter(), 2);
  z.p.SetWordButton(2, 0, false);
  EXPECT_EQ(z.p.GetNextCorrectLetter(), 1);
  z.p.SetWordButton(4, 2, true);  // T frozen ahead: A is still next
  EXPECT_EQ(z.p.GetNextCorrectLetter(), 1);
  z.p.SetWordButton(5, 1, false);  // Y: wrong
  EXPECT_EQ(z.p.GetNextCorrectLetter(), -1);
  z.p.TryResetLastLetter();
  z.p.SetWordButton(1, 1, false);
  EXPECT_EQ(z.p.GetNextCorrectLetter(), -1) << "none once complete";
}

TEST(WordPuzzleDeal, FillersAndCaseComeFromTheLanguagesAlphabet) {
  Alphabet::Source es{"es",
                      "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ",
                      "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ",
                      "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ",
                      "abcdefghijklmnñopqrstuvwxyz",
                      {}};
  const Result<Alphabet> spanish = Alphabet::Make(es);
  ASSERT_TRUE(spanish) << spanish.Error();
  FakeKeys keys("    ");
  WordPuzzle p(keys, [](const std::string&) {});
  Script s;
  s.values = {14, 0, 0, 0, 0};  // the filler Ñ (the 15th of 27), then a shuffle of swaps with key 0
  p.CreateButtons(W("OSO"), *spanish, [&] { return s.Draw(); });
  EXPECT_EQ(s.bounds, (std::vector<int>{27, 1, 2, 3, 4})) << "one filler drawn over the 27 letters";
  EXPECT_EQ(keys.Text(), "ÑOSO");
  EXPECT_EQ(p.GetLetterByChar(W("ñ").front()), 0) << "the language's own lower case finds the key";
}
