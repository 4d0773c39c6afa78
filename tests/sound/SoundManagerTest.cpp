// The sound manager: lookups, cooldowns, random picks, the playing test on virtual
// time, and the silence that follows disabling it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Node.h"
#include "tests/sound/SoundFixture.h"

using namespace qb;
using namespace qb::testing;

namespace {

// At 60 frames per second Click lasts 5.4 frames, Victoty 29.4 and Fail 17.4, so they end within
// the 6th, 30th and 18th frame. HammerHit is exactly 12 frames long, but it loops, so its length
// decides no end. The parameter changes Click alone.
std::vector<Sound> Standard(bool clickCooldown) {
  // Lengths fall between frame boundaries, so each test knows the frame a sound ends in.
  return {Entry(SoundType::Click, 0.09, clickCooldown), Entry(SoundType::Victoty, 0.49), Entry(SoundType::Fail, 0.29),
          Entry(SoundType::HammerHit, 0.2, false, true)};
}

// A component that taps twice in one Update, as two letter buttons in one frame would.
struct DoubleTap : Component {
  // Both calls see the same game time, which is what the cooldown goes by. They reach the manager
  // through Instance, so a SoundWorld has to exist before a frame runs this.
  void Update() override {
    SoundManager::Instance->Play(SoundType::Click);
    SoundManager::Instance->Play(SoundType::Click);
  }
};

}  // namespace

TEST(SoundManager, CooldownLetsOneClickThroughPerFrame) {
  SoundWorld w(Standard(true));
  w.engine.CreateNode("taps").AddComponent<DoubleTap>();
  w.Frames(3);
  // Six requests in three frames, and one start per frame.
  EXPECT_EQ(w.Starts(SoundType::Click), 3);
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Click));
}

TEST(SoundManager, WithoutCooldownTheSecondTapRestartsTheClip) {
  SoundWorld w(Standard(false));
  w.manager->Play(SoundType::Click);
  w.Frames(4);  // 0.067 s into the 0.09 s click
  w.manager->Play(SoundType::Click);
  w.manager->Play(SoundType::Click);
  EXPECT_EQ(w.Starts(SoundType::Click), 3);
  w.Frames(5);  // 0.083 s after the restart: still going
  // Nine frames have passed since the first Play, 0.15 s in all, so only a restart explains that
  // the clip still plays.
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Click));
  w.Frames(1);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Click));
}

// Built by hand, because the SoundWorld constructor runs a frame and game time would no longer be
// 0. The mixer is declared first so that it outlives the engine, whose services point to it.
TEST(SoundManager, CooldownDropsTheFirstRequestAtTimeZero) {
  AudioMixer mixer;
  Engine e;
  e.GetServices().audio = &mixer;
  auto& m = e.CreateNode("SoundManager").AddComponent<SoundManager>();
  m.sounds = {Entry(SoundType::Click, 0.1, true)};
  m.Init();
  m.Play(SoundType::Click);  // before the first frame, game time is 0
  EXPECT_FALSE(m.IsPlaying(SoundType::Click));
  e.RunFrame(DT);
  m.Play(SoundType::Click);
  EXPECT_TRUE(m.IsPlaying(SoundType::Click));
}

TEST(SoundManager, CooldownWithADelayHoldsForThatLong) {
  SoundWorld w(Standard(true));
  std::vector<int> acceptedFrames;
  // The constructor has already run frame 1, so the loop asks in frames 1 to 30. Frame 6, at 0.1
  // s, is still refused; frame 7, at 0.117 s, passes. Each later acceptance needs another 7
  // frames, so a fifth would come only at frame 35.
  for (int i = 0; i < 30; ++i) {
    const int before = w.Starts(SoundType::Click);
    // The second argument both delays the sound and lengthens the cooldown. An accepted request is
    // counted at once, before any frame runs, so comparing the counts detects it.
    w.manager->Play(SoundType::Click, 0.11f);
    if (w.Starts(SoundType::Click) > before) acceptedFrames.push_back(w.engine.GetTime().frameCount);
    w.Frames(1);
  }
  // Game time must pass the last accepted time plus 0.11 s: every 7th frame.
  EXPECT_EQ(acceptedFrames, (std::vector<int>{7, 14, 21, 28}));
}

TEST(SoundManager, IsPlayingLastsTheClipsLengthOnVirtualTime) {
  SoundWorld w(Standard(false));
  w.manager->Play(SoundType::Victoty);
  int frames = 0;
  // The limit of 100 turns a sound that does not end into a wrong count instead of an endless
  // loop.
  while (w.manager->IsPlaying(SoundType::Victoty) && frames < 100) {
    w.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 0.49 s ends within the 30th frame of 1/60 s
}

TEST(SoundManager, DelayedPlayStartsLater) {
  SoundWorld w(Standard(false));
  // Without the delay the 0.29 s clip would be over in the 18th frame; the delay moves its end to
  // 0.49 s, in the 30th.
  w.manager->Play(SoundType::Fail, 0.2f);
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Fail)) << "waiting to start counts as playing";
  w.Frames(29);  // 0.483 s: inside delay + length (0.49 s)
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Fail));
  w.Frames(2);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Fail));
}

TEST(SoundManager, PauseAndUnpauseHoldThePlace) {
  SoundWorld w(Standard(false));
  w.manager->Play(SoundType::Fail);
  w.Frames(6);
  w.manager->Pause(SoundType::Fail);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Fail));
  // One second, longer than the whole clip, so a position that kept moving during the pause would
  // leave nothing to resume.
  w.Frames(60);
  w.manager->Unpause(SoundType::Fail);
  w.Frames(11);  // 17 frames in all: 0.283 of the 0.29 s
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Fail));
  w.Frames(2);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Fail));
}

TEST(SoundManager, LoopingSoundRunsUntilStopped) {
  SoundWorld w(Standard(false));
  w.manager->Play(SoundType::HammerHit);
  w.Frames(120);  // ten times its length
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::HammerHit));
  w.manager->Stop(SoundType::HammerHit);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::HammerHit));
}

TEST(SoundManager, UnknownTypeIsLoggedAndSkipped) {
  SoundWorld w({Entry(SoundType::Click, 0.1)});
  struct Case {
    const char* what;
    std::function<void(SoundManager&)> call;
  };
  const std::vector<Case> cases = {
      {"Play", [](SoundManager& m) { m.Play(SoundType::None); }},
      {"PlayOnDistance", [](SoundManager& m) { m.PlayOnDistance(SoundType::None, 0, 1, 10); }},
      {"Stop", [](SoundManager& m) { m.Stop(SoundType::None); }},
      {"Pause", [](SoundManager& m) { m.Pause(SoundType::None); }},
      {"Unpause", [](SoundManager& m) { m.Unpause(SoundType::None); }},
      {"IsPlaying", [](SoundManager& m) { EXPECT_FALSE(m.IsPlaying(SoundType::None)); }},
  };
  for (const Case& c : cases) {
    // Clearing the log first makes the comparison below exact: each call writes this one line and
    // nothing else.
    w.engine.Log().ClearMemory();
    c.call(*w.manager);
    EXPECT_EQ(w.engine.Log().Lines(), std::vector<std::string>{"Sound None not found"}) << c.what;
  }
  EXPECT_TRUE(w.manager->StartCounts().empty());
  EXPECT_EQ(w.manager->getSoundRaw(SoundType::Fail), nullptr);
}

TEST(SoundManager, DisabledManagerIsSilentButStillAnswers) {
  SoundWorld w(Standard(false));
  w.manager->Play(SoundType::HammerHit);
  w.manager->SetEnabled(false);
  EXPECT_FALSE(w.manager->IsActive);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::HammerHit)) << "disabling stops every sound";

  w.manager->Play(SoundType::Click);
  w.manager->PlayRandom({SoundType::Click});
  w.manager->PlayOnDistance(SoundType::Click, 0, 1, 10);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Click));
  // A count of 0 shows that the three requests were refused, not started and then stopped.
  EXPECT_EQ(w.Starts(SoundType::Click), 0);

  w.SourceOf(SoundType::Victoty).Play();  // the sources themselves still work
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Victoty));
  w.manager->Stop(SoundType::Victoty);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Victoty));

  w.manager->SetEnabled(true);
  w.manager->Play(SoundType::Click);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Click)) << "silent for good";
}

TEST(SoundManager, RandomPicksFollowTheSeededGenerator) {
  const std::vector<SoundType> pool = {SoundType::Click, SoundType::Victoty, SoundType::Fail};
  for (std::uint64_t seed : {1u, 7u, 12345u}) {
    // No cooldown here: all 60 picks fall at one moment of game time, and a cooldown would drop
    // repeats and spoil the counts.
    SoundWorld w(Standard(false));
    w.engine.Seed(seed);
    Engine reference;
    reference.Seed(seed);
    std::map<SoundType, int> expected;
    for (int i = 0; i < 60; ++i) {
      // The reference draws in step with the manager, so the counts agree only if PlayRandom takes
      // its index in the same way, once per call. Range has to leave out its upper bound, as 3
      // would index past the pool.
      ++expected[pool[static_cast<std::size_t>(reference.GetRandom().Range(0, 3))]];
      w.manager->PlayRandom(pool);
    }
    for (SoundType t : pool) EXPECT_EQ(w.Starts(t), expected[t]) << SoundTypeName(t) << " seed " << seed;
    EXPECT_EQ(w.Starts(SoundType::HammerHit), 0) << "never outside the list";
    for (SoundType t : pool) EXPECT_GT(expected[t], 0) << "every index is reachable";
  }
}

TEST(SoundManager, RandomFromAnEmptyListDoesNothing) {
  SoundWorld w(Standard(false));
  w.manager->PlayRandom({});
  w.manager->PlayOnDistanceRandom({}, 0, 1, 10);
  EXPECT_TRUE(w.manager->StartCounts().empty());
}

TEST(SoundManager, PlayOnDistanceMakesTheSourcePositionalForGood) {
  SoundWorld w(Standard(false));
  w.manager->GetNode().SetPosition({0, 0, 30});  // far beyond the roll-off from the listener at 0
  // A list of one makes the pick certain. The last two arguments are the distances read back
  // below.
  w.manager->PlayOnDistanceRandom({SoundType::Victoty}, 0.0f, 2.0f, 20.0f);
  AudioSource& s = w.SourceOf(SoundType::Victoty);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.SpatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(s.MinDistance(), 2.0f);
  EXPECT_FLOAT_EQ(s.MaxDistance(), 20.0f);
  std::vector<float> buf(4);
  w.mixer.Mix(buf.data(), 2, 44100);
  EXPECT_EQ(buf[2], 0.0f) << "out of reach";

  w.manager->GetNode().SetPosition({0, 0, 11});
  w.manager->Stop(SoundType::Victoty);
  // This mix is thrown away so that the old start's tail is not added to the samples measured
  // below.
  std::vector<float> fade(2 * 441);
  w.mixer.Mix(fade.data(), 441, 44100);  // the stopped start fades out first
  w.manager->Play(SoundType::Victoty);   // a plain Play keeps the positional settings
  w.mixer.Mix(buf.data(), 2, 44100);
  // The factors are the 0.5 samples of Tone, the default volume 0.38 and a roll-off of 0.5,
  // because 11 lies halfway between 2 and 20: (20 - 11) / (20 - 2). Together they give 0.095.
  EXPECT_NEAR(buf[2], 0.5f * 0.38f * 0.5f, 1e-5f);
}

TEST(SoundManager, FirstInitClaimsTheInstanceUntilItIsDestroyed) {
  SoundWorld w(Standard(false));
  SoundManager* first = w.manager;
  ASSERT_EQ(SoundManager::Instance, first);
  auto& second = w.engine.CreateNode("another").AddComponent<SoundManager>();
  second.Init();
  EXPECT_EQ(SoundManager::Instance, first);
  w.engine.Destroy(&first->GetNode());
  w.Frames(1);
  // The second manager ran Init while the first held the claim, so it does not take over when the
  // first goes.
  EXPECT_EQ(SoundManager::Instance, nullptr);
}

TEST(SoundManager, SourcesTakeTheirEntrysSettings) {
  Sound quiet = Entry(SoundType::Fail, 0.3, false, true);
  quiet.volume = 0.2f;
  quiet.pitch = 1.5f;
  SoundWorld w({quiet});
  AudioSource& s = w.SourceOf(SoundType::Fail);
  // The sources sit on the manager's own node, which is why moving that node changes the distance
  // in the PlayOnDistance test.
  EXPECT_EQ(s.GetNode().Name(), "SoundManager");
  EXPECT_EQ(s.Clip(), quiet.clip);
  EXPECT_FLOAT_EQ(s.Volume(), 0.2f);
  EXPECT_FLOAT_EQ(s.Pitch(), 1.5f);
  EXPECT_TRUE(s.Loop());
}

TEST(SoundManager, ALateClipIsSilentUntilItArrivesThenPlays) {
  Sound victory = Entry(SoundType::Victoty, 0.3);
  const std::shared_ptr<const AudioClip> clip = victory.clip;
  victory.clip = nullptr;  // the browser fetches it after the start
  SoundWorld w({Entry(SoundType::Click, 0.1), victory});
  w.manager->Play(SoundType::Victoty);
  w.manager->PlayOnDistance(SoundType::Victoty, 0.0f, 1.0f, 10.0f);
  EXPECT_FALSE(w.manager->IsPlaying(SoundType::Victoty));
  EXPECT_EQ(w.Starts(SoundType::Victoty), 0);
  w.Frames(2);

  w.manager->ClipArrived(SoundType::Victoty, clip);
  w.manager->ClipArrived(SoundType::Click, clip);  // a sound that has its clip keeps it
  EXPECT_EQ(w.SourceOf(SoundType::Click).Clip()->name, "Click");
  w.manager->Play(SoundType::Victoty);
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Victoty));
  // One start, not three: the two requests made while the clip was absent are neither counted nor
  // kept for later.
  EXPECT_EQ(w.Starts(SoundType::Victoty), 1);
  std::vector<float> buf(4);
  w.mixer.Mix(buf.data(), 2, 44100);
  EXPECT_GT(buf[2], 0.0f) << "heard once it is in";
}
