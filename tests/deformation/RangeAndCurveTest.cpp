// The deviance range's setters and constructor quirk, the int range, and the falloff
// curve's values everywhere.
#include <gtest/gtest.h>

#include <cmath>

#include "common/MinMaxFloat.h"
#include "common/MinMaxInt.h"
#include "deformation/FalloffCurve.h"
#include "platform/core/Random.h"

using namespace qb;

TEST(MinMaxFloat, DefaultsAndClampingSetters) {
  MinMaxFloat r;
  EXPECT_EQ(r.Min(), 0.0f);
  EXPECT_EQ(r.Max(), 1.0f);
  EXPECT_EQ(r.AbsoluteMin(), 0.0f);
  EXPECT_EQ(r.AbsoluteMax(), 1.0f);
  r.SetMax(3.0f);
  EXPECT_EQ(r.Max(), 1.0f);
  r.SetMin(-2.0f);
  EXPECT_EQ(r.Min(), 0.0f);
  r.SetMin(0.25f);
  // With Min 0.25 and Max 1, the centre is (0.25 + 1) / 2 = 0.625 and the size is 0.75.
  EXPECT_EQ(r.Center(), 0.625f);
  EXPECT_EQ(r.Size(), 0.75f);
  EXPECT_EQ(r.vector2(), (Vec2{0.25f, 1.0f}));
  r.SetAbsoluteMax(0.5f);  // pulls Max in, leaves Min
  EXPECT_EQ(r.Max(), 0.5f);
  EXPECT_EQ(r.Min(), 0.25f);
  // Raising the lower limit past Min drags Min along, from 0.25 to 0.4.
  r.SetAbsoluteMin(0.4f);
  EXPECT_EQ(r.Min(), 0.4f);
}

// Min is limited to [absMin, 0], so 0.2 becomes 0 while -0.5 stays and -3 rises to an absMin of
// -1. Max is limited by the final absMax, so 5 becomes 2.
TEST(MinMaxFloat, FourValueConstructorClampsMinWhileTheAbsoluteMaxIsStillZero) {
  struct Case {
    float min, max, absMin, absMax, wantMin, wantMax;
  } cases[] = {
      {0.2f, 0.8f, 0.0f, 1.0f, 0.0f, 0.8f},     // min clamped into [0, 0]
      {-0.5f, 0.8f, -1.0f, 1.0f, -0.5f, 0.8f},  // a negative min survives
      {0.2f, 5.0f, 0.0f, 2.0f, 0.0f, 2.0f},
      {-3.0f, 0.5f, -1.0f, 1.0f, -1.0f, 0.5f},
  };
  for (auto& c : cases) {
    MinMaxFloat r(c.min, c.max, c.absMin, c.absMax);
    EXPECT_EQ(r.Min(), c.wantMin) << c.min;
    EXPECT_EQ(r.Max(), c.wantMax) << c.max;
    EXPECT_EQ(r.AbsoluteMin(), c.absMin);
    EXPECT_EQ(r.AbsoluteMax(), c.absMax);
  }
}

TEST(MinMaxFloat, RandomStaysInTheClosedRange) {
  // The minimum is negative on purpose: a positive one would be clamped to 0 by this constructor.
  MinMaxFloat r(-0.5f, 0.75f, -1.0f, 1.0f);
  Random rnd(4);
  for (int i = 0; i < 1000; ++i) {
    float v = r.Random(rnd);
    ASSERT_GE(v, r.Min());
    ASSERT_LE(v, r.Max());
  }
}

TEST(MinMaxInt, StoresWithoutClamping) {
  MinMaxInt d;
  EXPECT_EQ(d.vector2(), std::make_pair(0, 100));
  EXPECT_EQ(d.AbsoluteMax, 100);
  MinMaxInt r(-5, 500, 0, 10);
  EXPECT_EQ(r.vector2(), std::make_pair(-5, 500));
}

TEST(FalloffCurve, HasAValueForEveryFloat) {
  FalloffCurve line = FalloffCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Flat tangents at both ends give the cubic 3t² - 2t³, so t = 0.25 yields 0.1875 - 0.03125 =
  // 0.15625.
  FalloffCurve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  // The keys are passed last one first, and the curve must still read as the straight line from 0
  // to 1.
  FalloffCurve unsorted({{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}});
  // An infinite outgoing tangent holds the key's value: 0.2 lasts until the next key at 1, where
  // the curve jumps to 0.9.
  FalloffCurve step({{0.0f, 0.2f, 0.0f, INFINITY}, {1.0f, 0.9f, 0.0f, 0.0f}});
  struct Case {
    const FalloffCurve* curve;
    float t, want;
  } cases[] = {
      {&line, 0.25f, 0.25f},   {&line, -3.0f, 0.0f},     {&line, 7.0f, 1.0f}, {&line, NAN, 0.0f},
      {&line, INFINITY, 1.0f}, {&line, -INFINITY, 0.0f}, {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},
      {&unsorted, 0.5f, 0.5f}, {&step, 0.5f, 0.2f},      {&step, 1.0f, 0.9f},
  };
  // Times outside the keys, infinities included, take the nearest end value, and NaN takes the
  // first key's value.
  for (auto& c : cases) EXPECT_FLOAT_EQ(c.curve->Evaluate(c.t), c.want) << c.t;
  EXPECT_EQ(FalloffCurve().Evaluate(0.3f), 0.0f);
  EXPECT_EQ(FalloffCurve::Constant(0.7f).Evaluate(-100.0f), 0.7f);
  EXPECT_EQ(FalloffCurve::Constant(0.7f)(100.0f), 0.7f);
}
