#include <gtest/gtest.h>

#include "platform/math/Mat4.h"
#include "platform/math/MathF.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

using namespace qb;

namespace {
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// Two rotations are the same when they move the basis vectors the same way.
void ExpectSameRotation(const Quat& a, const Quat& b, float eps = 1e-4f) {
  ExpectVec(a * Vec3::Right(), b * Vec3::Right(), eps);
  ExpectVec(a * Vec3::Up(), b * Vec3::Up(), eps);
  ExpectVec(a * Vec3::Forward(), b * Vec3::Forward(), eps);
}
}  // namespace

TEST(Math, EulerTurnsZThenXThenY) {
  // z 90 takes +x to +y; then x 90 takes +y to +z; then y 90 takes +z to +x.
  Quat q = Quat::Euler(90, 90, 90);
  ExpectVec(q * Vec3::Right(), Vec3::Right());
  // Left-handed: a positive turn about y takes forward to right.
  ExpectVec(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectVec(Quat::Euler(90, 0, 0) * Vec3::Up(), Vec3::Forward());
  ExpectVec(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
}

struct EulerCase {
  Vec3 in;
  Vec3 out;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
  const EulerCase& c = GetParam();
  Vec3 e = Quat::Euler(c.in).EulerAngles();
  for (float v : {e.x, e.y, e.z}) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 360.0f);
  }
  ExpectSameRotation(Quat::Euler(e), Quat::Euler(c.in), 2e-3f);
  auto near360 = [](float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
  };
  EXPECT_LT(near360(e.x, c.out.x), 0.02f);
  EXPECT_LT(near360(e.y, c.out.y), 0.02f);
  EXPECT_LT(near360(e.z, c.out.z), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, -20, -30}, {350, 340, 330}},
                                           EulerCase{{359.99f, 0.01f, 359.5f}, {359.99f, 0.01f, 359.5f}},
                                           EulerCase{{0.001f, 359.999f, 0}, {0.001f, 359.999f, 0}},
                                           EulerCase{{360, 720, -360}, {0, 0, 0}}, EulerCase{{45, 180, 0}, {45, 180, 0}},
                                           // Gimbal: x = +-90 puts the whole turn into y.
                                           EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 0, 30}, {90, 330, 0}},
                                           EulerCase{{270, 40, 0}, {270, 40, 0}}, EulerCase{{-90, 0, 30}, {270, 30, 0}}));

TEST(Math, NormalizedUsesThreshold) {
  EXPECT_EQ(Vec3(0.000005f, 0, 0).Normalized(), Vec3::Zero());
  EXPECT_EQ(Vec3(0.00001f, 0, 0).Normalized(), Vec3::Zero());
  ExpectVec(Vec3(0.00002f, 0, 0).Normalized(), Vec3::Right());
  ExpectVec(Vec3(3, 0, 4).Normalized(), Vec3(0.6f, 0, 0.8f));
}

TEST(Math, LookRotation) {
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
  ExpectVec(Quat::LookRotation(Vec3::Right()) * Vec3::Forward(), Vec3::Right());
  Quat q = Quat::LookRotation({1, 1, 0}, Vec3::Up());
  ExpectVec(q * Vec3::Forward(), Vec3(1, 1, 0).Normalized());
  // Up stays as close to +y as possible: its right axis is horizontal.
  EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-5f);
  // Forward parallel to up still yields a valid rotation.
  ExpectVec(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
}

TEST(Math, RotateTowardsLandsExactlyAndTakesShortestArc) {
  Quat from = Quat::Euler(0, 10, 0), to = Quat::Euler(0, 40, 0);
  Quat step = Quat::RotateTowards(from, to, 10);
  EXPECT_NEAR(Quat::Angle(from, step), 10.0f, 1e-2f);
  EXPECT_EQ(Quat::RotateTowards(from, to, 30.01f), to);
  EXPECT_EQ(Quat::RotateTowards(from, to, 100.0f), to);
  // 350 -> 10 goes through 0, not the long way round.
  Quat a = Quat::Euler(0, 350, 0), b = Quat::Euler(0, 10, 0);
  Vec3 mid = Quat::RotateTowards(a, b, 10).EulerAngles();
  EXPECT_LT(std::min(mid.y, 360.0f - mid.y), 0.05f);
  // The target expressed with a flipped sign is the same rotation.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(Quat::Angle(a, negB), 20.0f, 0.05f);
}

TEST(Math, MoveTowardsLandsExactly) {
  Vec3 a{0, 0, 0}, b{3, 4, 0};
  ExpectVec(Vec3::MoveTowards(a, b, 1), {0.6f, 0.8f, 0});
  EXPECT_EQ(Vec3::MoveTowards(a, b, 5), b);
  EXPECT_EQ(Vec3::MoveTowards(a, b, 7), b);
  EXPECT_EQ(MoveTowards(1.0f, 1.5f, 0.5f), 1.5f);
}

TEST(Math, ClampTable) {
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Clamp(2.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Clamp(0.5f, 0.0f, 1.0f), 0.5f);
  // An inverted range: x < a gives a first, otherwise b when x > b.
  EXPECT_EQ(Clamp(0.5f, 1.0f, 0.0f), 1.0f);
  EXPECT_EQ(Clamp(2.0f, 1.0f, 0.0f), 0.0f);
}

TEST(Math, QuatDotAndInverse) {
  Quat q = Quat::Euler(20, 30, 40);
  EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
  ExpectSameRotation(q * Quat::Inverse(q), Quat::Identity());
}

// The matrix of a rotation turns every vector as the quaternion does, so what is drawn
// through node matrices agrees with the turns the game reads back.
TEST(Math, RotationMatrixTurnsVectorsAsItsQuaternion) {
  for (const Vec3& e : {Vec3{0, 0, 0}, Vec3{90, 0, 0}, Vec3{0, 90, 0}, Vec3{0, 0, 90}, Vec3{10, 20, 30}, Vec3{-35, 170, 260}}) {
    SCOPED_TRACE(testing::Message() << "Euler " << e.x << ", " << e.y << ", " << e.z);
    const Quat q = Quat::Euler(e);
    const Mat4 m = Mat4::Rotate(q);
    for (const Vec3& v : {Vec3::Right(), Vec3::Up(), Vec3::Forward(), Vec3{1, -2, 3}}) ExpectVec(m.MultiplyVector(v), q * v);
    // Nothing but the turn: no translation and no projection.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(m.At(k, 3), 0.0f);
      EXPECT_EQ(m.At(3, k), 0.0f);
    }
    EXPECT_EQ(m.At(3, 3), 1.0f);
  }
}

TEST(Math, MatrixInverseAndTrs) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
  Mat4 i = m * m.Inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(i.At(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
  ExpectVec(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
}
