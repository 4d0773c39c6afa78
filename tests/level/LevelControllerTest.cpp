// The level controller: start-up, the start tap, the win, lose and skip sequences on
// virtual time, moving on to the next level and the pivot's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "common/GlobalData.h"
#include "platform/core/Input.h"
#include "tests/level/LevelFixture.h"

using namespace qb;
using namespace qb::test;

// Each test builds a LevelScene, which wires the real controller and counts its announcements,
// then steps it in fixed frames of 1/60 s, so a delay can be checked to the exact frame. The first
// frame starts the first level, which is why nearly every test runs one before it acts. Input then
// comes either as simulated taps, which take two frames each, or as direct calls such as
// CreateSkip and ContinueLevel. The later tests overlap these sequences on purpose: a skip during
// a win or a lose, a continue before its model is ready.
TEST(StartUp, EveryLaunchBeginsAtTheFirstLevelWithTheMenuUp) {
  LevelScene s({{"CAT", "DOG", "COW"}});
  s.prefs.SetInt("CurrentLevelIndex", 2);  // reached in an earlier launch
  s.Frames(1);
  EXPECT_EQ(s.prefs.GetInt("CurrentLevelIndex", -1), 0);
  EXPECT_EQ(s.indexChanges, 1);
  EXPECT_EQ(s.m->Current().Word(), "CAT");
  EXPECT_EQ(s.gameStarts, 1);
  EXPECT_TRUE(s.refs.menuUI->ActiveSelf());
  EXPECT_TRUE(s.refs.startButton->GetNode().ActiveInHierarchy());
  EXPECT_FALSE(s.refs.lettersUI->ActiveSelf());
  EXPECT_FALSE(s.refs.bonusesUI->ActiveSelf());
  EXPECT_FALSE(s.m->LockClickButtons());
  ASSERT_NE(s.m->CurrentObject(), nullptr);
  EXPECT_EQ(s.m->CurrentObject()->Parent(), s.refs.pivot);
  EXPECT_EQ(s.m->CurrentObject()->Position(), s.refs.pivot->Position());
  EXPECT_EQ(s.e.GetTime().targetFrameRate, 60);
}

// The wiring checks each required collaborator once and names the one left out.
TEST(StartUp, WiringWithoutARequiredCollaborator_StopsNamingIt) {
  // In this style the child process runs the test again from the start up to the death statement,
  // instead of carrying on from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* missing;
    // Runs after the quiet collaborators are added and just before the wiring, so the null it
    // leaves is what the wiring meets.
    void (*takeAway)(GameSceneRefs&);
  };
  const Case cases[] = {
      {"_soundManager", [](GameSceneRefs& r) { r.soundManager = nullptr; }},
      {"_endGameController", [](GameSceneRefs& r) { r.endGame = nullptr; }},
      {"_gameAnalytics", [](GameSceneRefs& r) { r.analytics = nullptr; }},
      {"pointPivotObject", [](GameSceneRefs& r) { r.pivot = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // The whole construction is the death statement, because the wiring runs inside the scene's
    // constructor.
    EXPECT_DEATH_IF_SUPPORTED(LevelScene({{"CAT"}}, "", nullptr, c.takeAway),
                              std::string("missing reference: QuorbleManager needs ") + c.missing + "\n");
  }
  // Everything wired: the scene builds and the level starts.
  LevelScene s({{"CAT"}});
  s.Frames(1);
  EXPECT_EQ(s.gameStarts, 1);
}

TEST(StartUp, StartTapShowsTheKeysAndBonusesAndHidesTheMenu) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  EXPECT_FALSE(s.refs.menuUI->ActiveSelf());
  EXPECT_TRUE(s.refs.lettersUI->ActiveSelf());
  EXPECT_TRUE(s.refs.bonusesUI->ActiveSelf());
}

// Two waits follow each other: 18 frames to the reveal, then 120 to the end, so the level ends 138
// frames (2.3 s) after judging. Each edge is checked on the frame before it and on the frame
// itself.
TEST(WinRoutine, RevealsAfterAFifthOfASecondAndEndsTheLevelTwoSecondsLater) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.Type("CA");
  s.TapLetter('T');  // judged in this tap's second frame
  // Read straight after the tap, so it holds the number of the frame that judged the word; the
  // later loops count from it.
  const int judged = s.e.GetTime().frameCount;
  ASSERT_TRUE(s.m->LockClickButtons());
  // The row's win effect starts 0.3 s (18 frames) after judging.
  while (s.e.GetTime().frameCount < judged + 17) s.Frames(1);
  EXPECT_NE(s.SlotImage(0).color, s.refs.answerRow->_inputLetters[0]->bttnCorrect.color);
  s.Frames(1);
  EXPECT_EQ(s.SlotImage(0).color, s.refs.answerRow->_inputLetters[0]->bttnCorrect.color);
  // The level ends 2 s (120 frames) later.
  while (s.e.GetTime().frameCount < judged + 18 + 119) s.Frames(1);
  EXPECT_TRUE(s.gameEnds.empty());
  EXPECT_TRUE(s.refs.lettersUI->ActiveSelf());
  s.Frames(1);
  EXPECT_EQ(s.gameEnds, std::vector<bool>{true});
  EXPECT_FALSE(s.m->LockClickButtons());
  EXPECT_FALSE(s.refs.lettersUI->ActiveSelf());
  EXPECT_FALSE(s.refs.bonusesUI->ActiveSelf());
  // The end of a level does not bring the menu back; that happens when the next level is built.
  EXPECT_FALSE(s.refs.menuUI->ActiveSelf());
  EXPECT_TRUE(s.m->WordIsCompleted());
}

TEST(LoseRoutine, LocksForTwoSecondsThenGivesTheTypedLettersBack) {
  // The seed's first draw from [0, 4) is 3, so with all four letters missing the lamp freezes the
  // last one, S in slot 3.
  LevelScene s({{"CATS"}, 12, 10, SeedWhoseLampPicks(4, 3)});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATSXY");
  s.m->FrozenRandomLetter();  // S frozen in slot 3
  ASSERT_EQ(s.Answer(), "___S");
  s.Type("TAC");
  const int judged = s.e.GetTime().frameCount;
  ASSERT_TRUE(s.m->LockClickButtons());
  // Taken after judging, so the check at the end sees one announcement for the whole give-back,
  // not one for each of the three letters.
  const int changesAtJudging = s.wordChanges;
  // These four actions try to change the answer or the keys under the lock. The two taps use up
  // four frames, which is why the loop below counts from the judging frame and not from here.
  s.TapLetter('X');
  s.TapAnswer();
  s.m->FrozenRandomLetter();
  s.m->ExplodeWrongLetters();
  EXPECT_EQ(s.Answer(), "TACS") << "nothing changes while the answer is judged";
  EXPECT_TRUE(s.Key(4).GetNode().ActiveSelf()) << "the bomb did nothing";
  while (s.e.GetTime().frameCount < judged + 119) s.Frames(1);
  EXPECT_EQ(s.retries, 0);
  EXPECT_TRUE(s.m->LockClickButtons());
  s.Frames(1);
  EXPECT_EQ(s.retries, 1);
  EXPECT_FALSE(s.m->LockClickButtons());
  EXPECT_EQ(s.Answer(), "___S") << "typed letters go back, the frozen one stays";
  EXPECT_EQ(s.wordChanges, changesAtJudging + 1);
  // Keys 0 to 2 carry C, A and T and come back; key 3 carries the frozen S, which is still in the
  // row, so it stays hidden.
  for (int i : {0, 1, 2}) EXPECT_TRUE(s.Key(i).GetNode().ActiveSelf());
  EXPECT_FALSE(s.Key(3).GetNode().ActiveSelf());
  EXPECT_TRUE(s.gameEnds.empty());
  EXPECT_TRUE(s.refs.lettersUI->ActiveSelf()) << "play goes on";
}

TEST(Continue, BuildsTheNextLevelAndWrapsAfterTheLast) {
  LevelScene s({{"CAT", "DOG"}});
  s.Frames(1);
  Node* first = s.m->CurrentObject();
  const char* expected[] = {"DOG", "CAT", "DOG"};
  for (int step = 0; step < 3; ++step) {
    s.TapStart();
    s.m->CreateSkip();
    s.m->ContinueLevel();
    EXPECT_EQ(s.m->Current().Word(), expected[step]);
    // With two levels the index goes 0, 1, 0, 1, so the even steps land on 1 and the odd step
    // wraps to 0.
    EXPECT_EQ(s.prefs.GetInt("CurrentLevelIndex", -1), step % 2 == 0 ? 1 : 0);
    EXPECT_TRUE(s.refs.menuUI->ActiveSelf());
    EXPECT_EQ(s.Answer(), std::string(3, '_'));
    s.Frames(1);
  }
  // One start at launch and one for each of the three continues.
  EXPECT_EQ(s.gameStarts, 4);
  // The old pointer is only compared, never followed, since its node is gone by now.
  EXPECT_NE(s.m->CurrentObject(), first);
  EXPECT_EQ(s.refs.pivot->ChildCount(), 1) << "the previous level object is gone";
}

TEST(Continue, TheRevealedIntactCopyGoesWithItsLevel) {
  LevelScene s({{"CAT", "DOG"}});
  s.Frames(1);
  s.TapStart();
  // The win's reveal puts the intact model beside the level object, under the pivot.
  s.refs.pivot->CreateChild("intact copy");
  s.m->CreateSkip();
  s.m->ContinueLevel();
  s.Frames(1);
  // One child means that both the old level object and the copy beside it went; the next check
  // shows that the one left is the new level's.
  ASSERT_EQ(s.refs.pivot->ChildCount(), 1);
  EXPECT_EQ(s.refs.pivot->Child(0), s.m->CurrentObject());
}

// A browser fetches the later levels' models after the start: a continue before the next
// one is in keeps the end window, and play moves on by itself once it lands.
TEST(Continue, WaitsForTheNextLevelsModelToArrive) {
  LevelSetup twoWords;
  twoWords.words = {"CAT", "DOG"};
  LevelScene s(twoWords);
  // Shared, so that every copy of the predicate sees the flag change later.
  auto arrived = std::make_shared<bool>(false);
  s.m->levels[1].modelReady = [arrived] { return *arrived; };
  s.Frames(1);
  s.TapStart();
  s.m->CreateSkip();
  s.m->ContinueLevel();
  s.Frames(3);
  EXPECT_EQ(s.m->Current().Word(), "CAT") << "the next level waits for its model";
  EXPECT_EQ(s.prefs.GetInt("CurrentLevelIndex", -1), 0);
  *arrived = true;
  // One frame is enough, so the waiting continue has to look at the predicate again on each frame.
  s.Frames(1);
  EXPECT_EQ(s.m->Current().Word(), "DOG");
  EXPECT_TRUE(s.refs.menuUI->ActiveSelf());
  // If the waiting request were not cleared once served, these frames would move on again and wrap
  // back to CAT.
  s.Frames(3);
  EXPECT_EQ(s.m->Current().Word(), "DOG") << "one continue moves on by one level";
}

// With the network away, a level whose model has not come is passed over for the next
// one that has (the first level's is always in), whether the continue came before the
// network went or after; the page is told which, to say why.
TEST(Continue, WithTheNetworkAwayPassesOverALevelWhoseModelHasNotCome) {
  struct Case {
    const char* name;
    std::vector<bool> ready;  // per level after the first
    bool awayBeforeContinue;
    const char* expected;
    int passedTo;
  };
  const Case cases[] = {
      {"the next but one is in", {false, true}, true, "EMU", 2},
      {"the network goes while the end window waits", {false, true}, false, "EMU", 2},
      {"none after is in: the level just played again", {false, false}, true, "CAT", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LevelSetup three;
    three.words = {"CAT", "DOG", "EMU"};
    LevelScene s(three);
    // The first level keeps its default predicate; ready[0] belongs to level index 1.
    for (std::size_t i = 0; i < k.ready.size(); ++i) {
      const bool ready = k.ready[i];
      s.m->levels[i + 1].modelReady = [ready] { return ready; };
    }
    std::vector<std::pair<int, int>> passed;
    s.m->OnLevelPassedOver.Subscribe([&passed](int from, int to) { passed.emplace_back(from, to); });
    s.Frames(1);
    s.TapStart();
    s.m->CreateSkip();
    if (k.awayBeforeContinue) s.m->SetLateModelsAway(true);
    s.m->ContinueLevel();
    s.Frames(2);
    // Only the second case gets here: the continue is already waiting when the network goes, and
    // that change alone must release it.
    if (!k.awayBeforeContinue) {
      EXPECT_TRUE(passed.empty()) << "online, the end window waits for the model";
      s.m->SetLateModelsAway(true);
      s.Frames(2);
    }
    EXPECT_EQ(s.m->Current().Word(), k.expected);
    EXPECT_EQ(s.prefs.GetInt("CurrentLevelIndex", -1), k.passedTo);
    EXPECT_TRUE(s.refs.menuUI->ActiveSelf());
    // One announcement per continue. It starts from index 1, the level that was due, and not from
    // the level just played, even when play returns to index 0.
    EXPECT_EQ(passed, (std::vector<std::pair<int, int>>{{1, k.passedTo}}));
    s.Frames(3);
    EXPECT_EQ(s.m->Current().Word(), k.expected) << "one continue moves on once";
  }
}

TEST(Skip, TabEndsTheLevelUnsolved) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.TapLetter('C');
  s.e.GetInput().PressKey(Key::Tab);
  s.Frames(1);
  EXPECT_EQ(s.gameEnds, std::vector<bool>{false});
  EXPECT_FALSE(s.m->WordIsCompleted());
  EXPECT_FALSE(s.refs.lettersUI->ActiveSelf());
  EXPECT_FALSE(s.refs.bonusesUI->ActiveSelf());
  EXPECT_EQ(s.refs.endGame->VictoryMoney(), EndGameController::SKIP_MONEY);
}

// One second holds 50 fixed steps of 0.02 s, and 50 times 0.5 degrees is 25. The tolerance is a
// tenth of one step, so a single step too many or too few fails.
TEST(Pivot, TurnsHalfADegreePerFixedStepOnceALevelExists) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  // Read after the first frame, so any turning done during start-up is left out of the sum.
  const float before = s.refs.pivot->LocalEulerAngles().y;
  s.Frames(60);  // one second: 50 fixed steps
  float turned = s.refs.pivot->LocalEulerAngles().y - before;
  EXPECT_NEAR(turned, 25.0f, 0.05f);
  EXPECT_NEAR(s.refs.pivot->LocalEulerAngles().x, 0.0f, 1e-3f);
}

TEST(Pivot, StaysStillWithoutALevelObject) {
  LevelSetup empty;
  empty.words.clear();
  LevelScene s(empty);
  s.Frames(60);
  EXPECT_EQ(s.m->CurrentObject(), nullptr);
  EXPECT_EQ(s.refs.pivot->LocalRotation(), Quat::Identity());
  EXPECT_TRUE(s.e.Log().Contains("level list is empty"));
}

TEST(Skip, DuringTheWinSequenceIsIgnored) {
  LevelScene s({{"CAT"}, 12, 10, 1, 50, true, true});
  // Stored before the first frame, so that the counts at the end hold the win's gift alone.
  s.prefs.SetInt("StartBonusAdded", 1);
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.Type("CAT");
  s.m->CreateSkip();
  // Longer than the 2.3 s a win takes, so a second ending or a second gift would have shown by
  // now.
  s.Wait(2.4);
  EXPECT_EQ(s.gameEnds, std::vector<bool>{true}) << "the level ends once, as won";
  EXPECT_EQ(s.lamp->Count() + s.bomb->Count(), 1) << "one gift";
}

TEST(Skip, ASecondSkipOnTheEndWindowChangesNothing) {
  LevelScene s({{"CAT", "DOG"}, 12, 10, 1, 50, true, true});
  s.Frames(1);
  // Set after the first frame, because the start writes 0 over whatever is stored. Index 1 is the
  // last of two levels, so ending it counts one loop; a second skip that got through would make it
  // two.
  s.prefs.SetInt("CurrentLevelIndex", 1);  // as at the last level
  s.m->CreateSkip();
  s.m->CreateSkip();
  EXPECT_EQ(s.gameEnds, std::vector<bool>{false});
  EXPECT_EQ(s.prefs.GetInt("GlobalLevelsLoopCount", 0), 1);
}

// The buttons are locked in both the win and the lose sequence, yet a skip is ignored in the first
// and obeyed in the second, so the lock alone cannot decide whether a skip counts.
TEST(Skip, DuringTheLoseSequenceEndsTheLevelWithoutARetry) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("TACXYZ");
  s.Type("TAC");
  s.m->CreateSkip();
  // Just past the 2 s at which the lose sequence would have announced its retry, so this shows
  // that the pending retry was dropped.
  s.Wait(2.1);
  EXPECT_EQ(s.gameEnds, std::vector<bool>{false});
  EXPECT_EQ(s.retries, 0);
  EXPECT_FALSE(s.m->LockClickButtons());
  EXPECT_FALSE(s.refs.lettersUI->ActiveSelf());
}
