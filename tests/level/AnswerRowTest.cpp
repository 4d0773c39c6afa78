// The answer row's look: one shown slot per letter of the word, typed and frozen letters
// in their colours, and the timing of the win and lose effects.
#include <gtest/gtest.h>

#include "tests/level/LevelFixture.h"

using namespace qb;
using namespace qb::test;

namespace {

// Checks the answer row by driving a seeded level scene and comparing slot colours with the
// sprites and colours stored on the slot itself, so a restyled row needs no new numbers. The look
// tests type, freeze and take back letters or set a slot's state by hand. The effect tests start a
// routine on the row and count frames of 1/60 s from that moment, so their figures hold only at
// this step.
bool LabelShown(ButtonInputRender& slot) { return slot.text->Enabled(); }

}  // namespace

TEST(AnswerRow, ShowsOneSlotPerLetterWithTypedAndFrozenLooks) {
  LevelScene s({{"CATS"}, 12, 8, SeedWhoseLampPicks(4, 2)});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATSXY");
  // The lamp goes before the typing, while all four letters are missing, because the seed was
  // picked for a draw from [0, 4).
  s.m->FrozenRandomLetter();  // T frozen in slot 2
  s.TapLetter('C');
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.Slot(i).GetNode().ActiveSelf(), i < 4) << "slot " << i;
  EXPECT_TRUE(LabelShown(s.Slot(0)));
  EXPECT_EQ(s.Slot(0).text->text, "C");
  EXPECT_EQ(s.SlotImage(0).color, s.Slot(0).bttnNormal.color);
  EXPECT_EQ(s.Slot(0).text->color, s.Slot(0)._defaultColor);
  EXPECT_EQ(s.Slot(2).text->text, "T");
  EXPECT_EQ(s.SlotImage(2).color, s.Slot(2).bttnFrozen.color);
  EXPECT_EQ(s.Slot(2).text->color, s.Slot(2)._frozenColor);
  EXPECT_FALSE(LabelShown(s.Slot(1)));
  EXPECT_FALSE(LabelShown(s.Slot(3)));
}

TEST(AnswerRow, TakingTheLastLetterBackEmptiesItsSlot) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.TapStart();
  s.SetKeys("CATXYZ");
  s.Type("CA");
  // Painted as wrong first, so the normal colour after the take-back shows a reset and not a slot
  // that was left as it was.
  s.Slot(1).SetCorrectState(LetterState::wrong);
  s.TapAnswer();
  EXPECT_FALSE(LabelShown(s.Slot(1)));
  EXPECT_EQ(s.SlotImage(1).color, s.Slot(1).bttnNormal.color);
  EXPECT_TRUE(LabelShown(s.Slot(0)));
}

TEST(AnswerRow, EmptyStateChangesNothing) {
  LevelScene s({{"CAT"}});
  s.Frames(1);
  s.Slot(0).SetCorrectState(LetterState::wrong);
  // Taken after the slot turned wrong, so an empty state that reset it to normal would be noticed.
  const Color before = s.SlotImage(0).color, label = s.Slot(0).text->color;
  s.Slot(0).SetCorrectState(LetterState::empty);
  EXPECT_EQ(s.SlotImage(0).color, before);
  EXPECT_EQ(s.Slot(0).text->color, label);
}

TEST(AnswerRow, ShortWordsSitInTheMiddleOfTheRow) {
  LevelScene s({{"CAT"}, 12, 8});
  s.Frames(1);
  s.TapStart();
  const Rect row = s.refs.answerTapArea->GetNode().GetComponent<RectTransform>()->CanvasRect();
  const Rect first = s.Slot(0).GetNode().GetComponent<RectTransform>()->CanvasRect();
  const Rect last = s.Slot(2).GetNode().GetComponent<RectTransform>()->CanvasRect();
  // The shown slots span from the first one's left edge to the last one's right edge. With edges
  // at 100 and 400 the middle is 250, and the row's own middle must match it.
  EXPECT_NEAR((first.x + last.x + last.width) * 0.5f, row.x + row.width * 0.5f, 0.5f);
}

namespace {

// Runs frames until slot `i` shows `sprite`; returns the frames since `start`, or -1.
int FramesUntil(LevelScene& s, int start, int i, const Sprite& sprite) {
  // The colour is checked before a frame runs, so a slot that already matches costs no time. Calls
  // that share one start must follow the order of the effect, since time only goes forward.
  for (int f = 0; f <= 400; ++f) {
    if (s.SlotImage(i).color == sprite.color) return s.e.GetTime().frameCount - start;
    s.Frames(1);
  }
  return -1;
}

}  // namespace

TEST(WinEffect, LightsTheSlotsInTurnAndEndsAfterTwoAndAThirdSeconds) {
  LevelScene s({{"CATS"}, 12, 8});
  s.Frames(1);
  s.TapStart();
  const int start = s.e.GetTime().frameCount;
  RoutineHandle h = s.Row().PlayWinEffect();
  EXPECT_EQ(s.SlotImage(0).color, s.Slot(0).bttnCorrect.color) << "slot 0 at once";
  // Slot 7 after 7 waits of 0.1 s (each ends on the first frame after its time): 42 frames.
  EXPECT_EQ(FramesUntil(s, start, 7, s.Slot(7).bttnCorrect), 42);
  // Back to normal from 0.9 s (slot 0) to 1.25 s (slot 7).
  EXPECT_EQ(FramesUntil(s, start, 0, s.Slot(0).bttnNormal), 54);
  EXPECT_EQ(FramesUntil(s, start, 7, s.Slot(7).bttnNormal), 75);
  while (s.e.IsRoutineRunning(h) && s.e.GetTime().frameCount - start < 400) s.Frames(1);
  // The waits add up to 2.2 s, which is 132 frames; rounding brings the total to 141, or 2.35 s.
  EXPECT_EQ(s.e.GetTime().frameCount - start, 141) << "0.75 + 0.05 + 0.35 + 0.05 + 1 s, frame-rounded";
}

TEST(LoseEffect, EndsAfterAboutOneAndAThirdSecondsWithEverySlotNormal) {
  LevelScene s({{"CATS"}, 12, 8});
  s.Frames(1);
  s.TapStart();
  const int start = s.e.GetTime().frameCount;
  RoutineHandle h = s.Row().PlayLoseEffect();
  EXPECT_EQ(s.SlotImage(0).color, s.Slot(0).bttnWrong.color);
  while (s.e.IsRoutineRunning(h) && s.e.GetTime().frameCount - start < 400) s.Frames(1);
  EXPECT_EQ(s.e.GetTime().frameCount - start, 81);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.SlotImage(i).color, s.Slot(i).bttnNormal.color) << "slot " << i;
}
