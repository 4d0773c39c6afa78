/*
 * Feeds finger and key events into Input and checks the state it shows after each BeginFrame,
 * which takes in the events since the last one and moves the touch phases on.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"

using namespace qb;

TEST(Input, TouchPhasesAcrossFrames) {
  Input in;
  in.FingerDown(0, {10, 10});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  in.FingerMove(0, {13, 14});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // From (10, 10) to (13, 14) is a change of (3, 4).
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(3, 4));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(in.GetMouseButton(0));
  in.FingerUp(0);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  // An ended touch stays listed for one frame, then goes.
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, QuickTapBetweenFramesIsNotLost) {
  Input in;
  in.FingerDown(3, {1, 1});
  // Down and up arrive before the same BeginFrame, so the release is held over to the next frame.
  in.FingerUp(3);
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(Input, KeyDownLastsOneFrame) {
  Input in;
  in.PressKey(Key::Tab);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::Tab));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::Tab));
}
