/*
 * Checks when confetti is thrown, how long it lives and how it is drawn. The helper builds a
 * seeded engine with one particle system on a canvas; adding the system to an active node throws
 * the first burst at once. Tests then move time on with RunFrame or Simulate where they need to,
 * and read the particles or the draw list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"

using namespace qb;

namespace {

constexpr double DT = 1.0 / 60.0;

struct Confetti {
  Engine e;
  ParticleSystem* ps = nullptr;
  explicit Confetti(std::uint64_t seed, bool active = true) {
    // Must come before the particle system is added, since an active node throws its first burst
    // during construction.
    e.Seed(seed);
    e.GetInput().SetScreenSize(1080, 1920);
    Node& canvas = e.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    Node& n = canvas.CreateChild("confetti");
    n.SetActive(active);
    n.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 20});
    ps = &n.AddComponent<ParticleSystem>();
  }
};

std::vector<float> Positions(const ParticleSystem& ps) {
  std::vector<float> out;
  for (const auto& p : ps.Particles()) {
    out.push_back(p.position.x);
    out.push_back(p.position.y);
  }
  return out;
}

}  // namespace

TEST(ParticleSystem, StartsWhenItsNodeIsActivated) {
  Confetti c(7, false);
  EXPECT_FALSE(c.ps->IsPlaying());
  c.ps->GetNode().SetActive(true);
  EXPECT_TRUE(c.ps->IsPlaying());
  EXPECT_EQ(static_cast<int>(c.ps->Particles().size()), c.ps->particlesPerBurst);
  // Thrown from inside the node's rectangle.
  for (const auto& p : c.ps->Particles()) {
    // Positions count from the node's centre: a 100 by 20 rectangle reaches 50 and 10 to each
    // side.
    EXPECT_LE(std::abs(p.position.x), 50.0f);
    EXPECT_LE(std::abs(p.position.y), 10.0f);
  }
}

TEST(ParticleSystem, SameSeedThrowsTheSameConfetti) {
  Confetti a(42), b(42), other(43);
  for (int i = 0; i < 20; ++i) {
    a.e.RunFrame(DT);
    b.e.RunFrame(DT);
    other.e.RunFrame(DT);
  }
  EXPECT_EQ(Positions(*a.ps), Positions(*b.ps));
  EXPECT_NE(Positions(*a.ps), Positions(*other.ps));
}

TEST(ParticleSystem, BurstsThenEndsWhenEveryParticleIsGone) {
  Confetti c(1);
  c.ps->bursts = 3;
  c.ps->burstInterval = 0.1f;
  // Drops the burst thrown at construction. Play then throws one at once, and the two steps of 0.1
  // bring the second and third.
  c.ps->Clear();
  c.ps->Play();
  c.ps->Simulate(0.1f);
  c.ps->Simulate(0.1f);
  EXPECT_EQ(static_cast<int>(c.ps->Particles().size()), 3 * c.ps->particlesPerBurst);
  EXPECT_FALSE(c.ps->IsEmitting());
  c.ps->Simulate(c.ps->lifetimeMax + 0.01f);
  EXPECT_TRUE(c.ps->Particles().empty());
  EXPECT_FALSE(c.ps->IsPlaying());
}

TEST(ParticleSystem, StopEndsEmissionButLetsThrownConfettiFall) {
  Confetti c(1);
  c.ps->loop = true;
  c.ps->burstInterval = 0.1f;
  c.ps->Play();
  c.ps->Stop();
  std::size_t thrown = c.ps->Particles().size();
  // With a burst every 0.1, half a second would bring about five more if emission went on.
  c.ps->Simulate(0.5f);
  EXPECT_EQ(c.ps->Particles().size(), thrown);
  EXPECT_TRUE(c.ps->IsPlaying());
  c.ps->GetNode().SetActive(false);
  EXPECT_TRUE(c.ps->Particles().empty());
}

TEST(ParticleSystem, ConfettiIsDrawnAsShapesThatFade) {
  Confetti c(3);
  DrawList fresh = BuildDrawList(c.e);
  ASSERT_EQ(static_cast<int>(fresh.ui.size()), c.ps->particlesPerBurst);
  for (const UiDraw& d : fresh.ui) {
    EXPECT_EQ(d.kind, UiDrawKind::Shape);
    EXPECT_EQ(d.source, c.ps);
    EXPECT_FLOAT_EQ(d.color.a, 1.0f);
  }
  // Near the end of their lives the pieces are fainter.
  c.ps->Simulate(c.ps->lifetimeMax * 0.7f);
  DrawList late = BuildDrawList(c.e);
  // Pieces with shorter lives may be gone by now, so no count is expected; those left have lived
  // at least 70% of theirs.
  ASSERT_FALSE(late.ui.empty());
  for (const UiDraw& d : late.ui) EXPECT_LT(d.color.a, 1.0f);
}
