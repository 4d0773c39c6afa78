// The letter hints: the lamp freezes a missing letter, the bomb removes the keys the
// word cannot use, and the tutorial's pointer names the next key.
#include <gtest/gtest.h>

#include <map>

#include "level/BurstEffect.h"
#include "tests/level/LevelFixture.h"

using namespace qb;
using namespace qb::test;

// Calls the lamp, the bomb and the pointer straight on the manager and reads the outcome from the
// answer string and from which keys are still shown. The first frame starts the level, so SetKeys
// comes after it and replaces the dealt keys. A wrong typed letter sends the typed ones back
// before the lamp draws or the bomb picks its keys. Where one particular letter must be frozen, a
// matching seed is searched for.
TEST(Lamp, OnAnEmptyAnswerFreezesEachLetterAboutAThirdOfTheTime) {
  std::map<std::string, int> seen;
  // 300 runs over three letters give about 100 each. The standard deviation of such a count is
  // about 8, so 30 is a wide margin, and the fixed seeds make the result repeat.
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    LevelScene s({{"CAT"}, 12, 10, seed});
    s.Frames(1);
    s.SetKeys("CATXYZ");
    s.m->FrozenRandomLetter();
    ASSERT_EQ(s.m->WordLetters().size(), 1u);
    ASSERT_TRUE(s.m->WordLetters()[0].IsFrozen());
    seen[s.Answer()]++;
  }
  // Comes before the lookups, since seen[a] would add an absent answer with count 0.
  ASSERT_EQ(seen.size(), 3u);
  for (const char* a : {"C__", "_A_", "__T"}) EXPECT_NEAR(seen[a], 100, 30) << a;
}

TEST(Lamp, AWrongLetterSendsTheTypedLettersBackFirst) {
  // The draw is from all four letters, because C and X have gone back by then; index 0 is the C
  // again.
  LevelScene s({{"CATS"}, 12, 10, SeedWhoseLampPicks(4, 0)});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATSXY");
  s.Type("CX");
  s.m->FrozenRandomLetter();
  EXPECT_EQ(s.Answer(), "C___");
  EXPECT_TRUE(s.m->WordLetters()[0].IsFrozen()) << "the C is the lamp's, not the typed one";
  EXPECT_TRUE(s.Key(4).GetNode().ActiveSelf()) << "the X went back to the keyboard";
  EXPECT_TRUE(s.e.Log().Contains("word is not correct"));
}

TEST(Lamp, OnACorrectAnswerLogsAndKeepsTheTypedLetters) {
  LevelScene s({{"CATS"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATSXY");
  s.TapLetter('C');
  s.m->FrozenRandomLetter();
  EXPECT_TRUE(s.e.Log().Contains("word is correct->False"));
  // The seed is not matched to a letter here, so the test leaves open whether A, T or S was frozen
  // and checks only the count and the typed C.
  EXPECT_EQ(s.m->WordLetters().size(), 2u);
  EXPECT_EQ(s.Answer()[0], 'C');
}

TEST(Lamp, FillingTheLastMissingSlotWinsTheLevel) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.Type("CA");
  s.m->FrozenRandomLetter();
  EXPECT_EQ(s.Answer(), "CAT");
  EXPECT_TRUE(s.m->LockClickButtons());
  EXPECT_TRUE(s.m->WordIsCompleted());
  // The win sequence takes 18 + 120 frames, 2.3 s, before the level ends.
  s.Wait(2.4);
  EXPECT_EQ(s.gameEnds, std::vector<bool>{true});
}

TEST(Lamp, WithoutAShownKeyForTheLetterPlacesNothing) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.SetKeys("XYZQRS");
  s.m->FrozenRandomLetter();
  EXPECT_TRUE(s.m->WordLetters().empty());
}

TEST(Bomb, KeepsOneKeyPerLetterOfTheWordAndBlowsAwayTheRest) {
  LevelScene s({{"CAT"}, 6, 10});
  s.Frames(1);
  s.TapStart();
  // The word has one A, so key 5 goes along with X and Y: three keys, three explosions.
  s.SetKeys("CATXYA");
  s.m->ExplodeWrongLetters();
  const bool shown[] = {true, true, true, false, false, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Key(i).GetNode().ActiveSelf(), shown[i]) << "key " << i;
  std::vector<BurstEffect*> bursts;
  s.refs.canvas->GetNode().GetComponentsInChildren(bursts);
  EXPECT_EQ(bursts.size(), 3u) << "one explosion per removed key";
  s.Wait(4.1);
  bursts.clear();
  s.refs.canvas->GetNode().GetComponentsInChildren(bursts, true);
  EXPECT_TRUE(bursts.empty()) << "the explosions are removed after 4 seconds";
}

TEST(Bomb, ReservesKeysForLettersAlreadyPlaced) {
  // The first letter is typed; a second C key still survives, reserved for the word's C.
  LevelScene s({{"CAT"}, 6, 10});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CXCATY");
  s.TapKey(0);
  s.m->ExplodeWrongLetters();
  // Key 0 is hidden because it was typed; the bomb removes only X and Y, keys 1 and 5.
  const bool shown[] = {false, false, true, true, true, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Key(i).GetNode().ActiveSelf(), shown[i]) << "key " << i;
  EXPECT_EQ(s.Answer(), "C__");
}

TEST(Bomb, AfterAWrongLetterTheTypedLettersReturnFirst) {
  LevelScene s({{"CAT"}, 6, 10});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  // X is wrong in slot 1, so both keys return first; the bomb then removes the X together with Y
  // and Z.
  s.Type("CX");
  s.m->ExplodeWrongLetters();
  EXPECT_EQ(s.Answer(), "___");
  const bool shown[] = {true, true, true, false, false, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Key(i).GetNode().ActiveSelf(), shown[i]) << "key " << i;
}

TEST(Bomb, LeavesFrozenLettersAlone) {
  LevelScene s({{"CAT"}, 6, 10, SeedWhoseLampPicks(3, 1)});
  s.Frames(1);
  s.SetKeys("CATXYA");
  s.m->FrozenRandomLetter();  // the first A into slot 1
  s.m->ExplodeWrongLetters();
  EXPECT_EQ(s.Answer(), "_A_");
  // The word's A is already placed with the frozen key; the reservation still counts
  // it, so the second A survives and X, Y go.
  const bool shown[] = {true, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Key(i).GetNode().ActiveSelf(), shown[i]) << "key " << i;
}

TEST(Pointer, NamesTheFirstShownKeyOfTheNextLetter) {
  LevelScene s({{"CAT"}, 6, 10});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("XACATY");
  EXPECT_EQ(s.m->GetNextCorrectLetter(), &s.Key(2));
  s.TapKey(2);
  EXPECT_EQ(s.m->GetNextCorrectLetter(), &s.Key(1)) << "the first shown A";
  s.TapKey(5);  // Y: wrong
  // With a wrong letter in the row no next key can be right, so the result is null.
  EXPECT_EQ(s.m->GetNextCorrectLetter(), nullptr);
}

TEST(Pointer, NoneOnceTheWordIsComplete) {
  LevelScene s({{"CAT"}, 6, 10});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.Type("CAT");
  EXPECT_EQ(s.m->GetNextCorrectLetter(), nullptr);
}
