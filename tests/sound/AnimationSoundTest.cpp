// The two animation companions: sounds named by animation events, and the hammer-hit
// sound that follows the strikes.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "sound/AnimSoundPlayer.h"
#include "sound/LoopSoundAnimationPlayer.h"
#include "tests/sound/SoundFixture.h"

using namespace qb;
using namespace qb::testing;

namespace {

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  return c;
}

int SourcesOn(const Node& n) { return static_cast<int>(n.GetComponents<AudioSource>().size()); }

// A hammer-like animator: "Idle" and "Hit", switched by the bool IsHit.
std::shared_ptr<AnimatorController> HammerController(std::shared_ptr<const AnimationClip> hit) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("IsHit");
  int idle = c->AddState("Idle", Clip("HammerIdle", 1.0f, true));
  int strike = c->AddState("Hit", std::move(hit));
  c->AddTransition(idle, strike, {{"IsHit", true}});
  c->AddTransition(strike, idle, {{"IsHit", false}});
  return c;
}

// Flips the animator's parameter in Update, as the strike input does, and lands a
// strike there when told to, as the strike input's timer does.
struct StrikeInput : Component {
  Animator* animator = nullptr;
  LoopSoundAnimationPlayer* thud = nullptr;
  bool hit = false;
  bool strikeNextFrame = false;
  void Update() override {
    if (strikeNextFrame && thud) thud->Strike();
    strikeNextFrame = false;
    animator->SetBool("IsHit", hit);
  }
};

}  // namespace

TEST(AnimSoundPlayer, EachPlayGetsItsOwnSourceRemovedWhenSilent) {
  SoundWorld w;
  Node& n = w.engine.CreateNode("animated");
  auto& p = n.AddComponent<AnimSoundPlayer>();
  Sound step = Entry(SoundType::Click, 0.09);
  step.volume = 0.7f;
  step.pitch = 1.25f;
  step.isLoop = true;  // ignored: an animation sound never loops
  p.sounds = {step};
  p.Play(SoundType::Click);
  w.Frames(2);
  p.Play(SoundType::Click);
  ASSERT_EQ(SourcesOn(n), 2);
  AudioSource* second = n.GetComponents<AudioSource>()[1];
  EXPECT_FLOAT_EQ(second->Volume(), 0.7f);
  EXPECT_FLOAT_EQ(second->Pitch(), 1.25f);
  EXPECT_FALSE(second->Loop());
  EXPECT_TRUE(second->IsPlaying());
  w.Frames(4);  // 0.09 s at pitch 1.25 lasts 0.072 s: the first has ended
  EXPECT_EQ(SourcesOn(n), 1);
  w.Frames(2);
  EXPECT_EQ(SourcesOn(n), 0);
}

TEST(AnimSoundPlayer, SilentWithTheSfxSwitchOffOrNoEntry) {
  SoundWorld w;
  Node& n = w.engine.CreateNode("animated");
  auto& p = n.AddComponent<AnimSoundPlayer>();
  p.sounds = {Entry(SoundType::Click, 0.5)};
  p.Play(SoundType::Fail);
  EXPECT_EQ(SourcesOn(n), 0);
  w.settings->ActionSetValueSfxSettings.Raise(false);
  p.Play(SoundType::Click);
  EXPECT_EQ(SourcesOn(n), 0);
  w.settings->ActionSetValueSfxSettings.Raise(true);
  p.Play(SoundType::Click);
  EXPECT_EQ(SourcesOn(n), 1);
}

TEST(AnimSoundPlayer, SfxSwitchLeavesTheManagerAlone) {
  SoundWorld w({Entry(SoundType::Click, 0.5)});
  w.settings->ActionSetValueSfxSettings.Raise(false);
  w.manager->Play(SoundType::Click);
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Click));
}

TEST(AnimSoundPlayer, AnimationEventPlaysTheNamedType) {
  SoundWorld w;
  Node& n = w.engine.CreateNode("animated");
  auto clip = Clip("Wave", 1.0f, false);
  AnimationEvent e;
  e.time = 0.1f;
  e.functionName = "Play";
  e.intParameter = static_cast<int>(SoundType::Fail);
  clip->events.push_back(e);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Wave", clip);
  auto& animator = n.AddComponent<Animator>();
  animator.controller = controller;
  animator.Rebind();
  auto& p = n.AddComponent<AnimSoundPlayer>();
  p.sounds = {Entry(SoundType::Fail, 1.0)};
  w.Frames(5);
  EXPECT_EQ(SourcesOn(n), 0);
  w.Frames(2);
  EXPECT_EQ(SourcesOn(n), 1);
}

TEST(LoopSoundAnimationPlayer, TheSwingAloneIsSilentAndEachStrikeThudsInItsFrame) {
  SoundWorld w({Entry(SoundType::HammerHit, 0.1)});
  Node& hammer = w.engine.CreateNode("hammer");
  auto hit = Clip("HammerHit", 0.3f, true);
  auto& animator = hammer.AddComponent<Animator>();
  animator.controller = HammerController(hit);
  animator.Rebind();
  auto& thud = hammer.AddComponent<LoopSoundAnimationPlayer>();
  thud.SetTargetAnimation(hit);
  auto& input = w.engine.CreateNode("input").AddComponent<StrikeInput>();
  input.animator = &animator;
  input.thud = &thud;

  // The swing plays (a finger held, or the frame after a tap on a button) but no strike
  // has landed: nothing sounds, so nothing is cut either.
  input.hit = true;
  w.Frames(16);
  EXPECT_EQ(w.Starts(SoundType::HammerHit), 0);
  input.strikeNextFrame = true;
  w.Frames(1);
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::HammerHit)) << "the thud starts in the strike's own frame";
  EXPECT_EQ(w.Starts(SoundType::HammerHit), 1);
  w.Frames(3);
  input.strikeNextFrame = true;
  w.Frames(1);
  EXPECT_EQ(w.Starts(SoundType::HammerHit), 2) << "a strike while the last thud sounds starts it again";
  input.hit = false;
  w.Frames(1);
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::HammerHit)) << "a lifted finger lets the thud ring out";
  w.Frames(6);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::HammerHit));
  EXPECT_EQ(w.Starts(SoundType::HammerHit), 2);
}

TEST(LoopSoundAnimationPlayer, AHitAuthoredToLoopStopsWhenTheStrikeClipEnds) {
  SoundWorld w({Entry(SoundType::HammerHit, 0.1, false, true)});
  Node& hammer = w.engine.CreateNode("hammer");
  auto& animator = hammer.AddComponent<Animator>();
  animator.controller = HammerController(Clip("HammerHit", 0.3f, true));
  animator.Rebind();
  auto& thud = hammer.AddComponent<LoopSoundAnimationPlayer>();
  // A copy of the clip with the same name counts: the match is by name.
  thud.SetTargetAnimation(Clip("HammerHit", 0.3f, true));
  auto& input = w.engine.CreateNode("input").AddComponent<StrikeInput>();
  input.animator = &animator;
  input.thud = &thud;
  input.hit = true;
  input.strikeNextFrame = true;
  w.Frames(30);
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::HammerHit));
  EXPECT_EQ(w.Starts(SoundType::HammerHit), 1);
  input.hit = false;
  w.Frames(1);  // the late step of the very frame the clip changed
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::HammerHit));
}

TEST(LoopSoundAnimationPlayer, ALoopingHitWithoutAnAnimatorIsStopped) {
  SoundWorld w({Entry(SoundType::HammerHit, 0.1, false, true)});
  Node& hammer = w.engine.CreateNode("hammer");
  hammer.AddComponent<LoopSoundAnimationPlayer>().SetTargetAnimation(Clip("HammerHit", 0.3f, true));
  w.manager->Play(SoundType::HammerHit);
  w.Frames(1);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::HammerHit));
}

// Each thud strays a little from the authored pitch and volume; a blow that restored
// nothing sounds lower and softer; a seeded run repeats its thuds; and the shared
// generator, which deals the letters, is not touched.
TEST(LoopSoundAnimationPlayer, ThudsVaryALittleAndADullBlowSoundsLowerAndSofter) {
  Sound entry = Entry(SoundType::HammerHit, 0.1);
  entry.volume = 0.4f;
  entry.pitch = 1.1f;
  auto run = [&](std::uint64_t seed, std::vector<float>& pitches, std::vector<float>& volumes) {
    SoundWorld w({entry});
    w.engine.Seed(seed);
    auto& thud = w.engine.CreateNode("hammer").AddComponent<LoopSoundAnimationPlayer>();
    Random shared = w.engine.GetRandom();
    for (int i = 0; i < 20; ++i) {
      thud.Strike(i % 4 == 3 ? 0.0f : 0.5f);
      pitches.push_back(w.SourceOf(SoundType::HammerHit).Pitch());
      volumes.push_back(w.SourceOf(SoundType::HammerHit).Volume());
      w.Frames(1);
    }
    EXPECT_EQ(w.Starts(SoundType::HammerHit), 20) << "every strike thuds, dull or not";
    EXPECT_EQ(w.engine.GetRandom().NextU32(), shared.NextU32());
    const LoopSoundAnimationPlayer& t = thud;
    for (int i = 0; i < 20; ++i) {
      const bool dull = i % 4 == 3;
      const float p = pitches[static_cast<std::size_t>(i)] / entry.pitch;
      const float v = volumes[static_cast<std::size_t>(i)] / entry.volume;
      const float pk = dull ? t.dullPitch : 1.0f, vk = dull ? t.dullVolume : 1.0f;
      EXPECT_NEAR(p, pk, pk * t.pitchSpread + 1e-5f) << i;
      EXPECT_NEAR(v, vk, vk * t.volumeSpread + 1e-5f) << i;
      if (dull) {
        EXPECT_LT(p, 1.0f - t.pitchSpread) << "lower than any full thud";
        EXPECT_LT(v, 1.0f - t.volumeSpread) << "softer than any full thud";
      }
    }
  };
  std::vector<float> p1, v1, p2, v2, p3, v3;
  run(11, p1, v1);
  run(11, p2, v2);
  run(12, p3, v3);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(v1, v2);
  EXPECT_NE(p1, p3);
  EXPECT_NE(p1[0], p1[1]) << "two thuds in a row differ";
}
