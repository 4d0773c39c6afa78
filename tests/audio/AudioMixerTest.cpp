// The mixer driven directly, the way a device callback drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

using namespace qb;

namespace {

constexpr int RATE = 1000;  // one frame per millisecond keeps the arithmetic readable

std::shared_ptr<const AudioClip> Constant(float value, int frames, int rate = RATE) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(static_cast<std::size_t>(frames), value);
  return c;
}

// A clip whose sample i is i, so the output shows which part of the clip was played.
std::shared_ptr<const AudioClip> Ramp(int frames) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = RATE;
  for (int i = 0; i < frames; ++i) c->samples.push_back(static_cast<float>(i) / frames);
  return c;
}

struct Out {
  std::vector<float> buf;
  float L(int i) const { return buf[2 * static_cast<std::size_t>(i)]; }
  float R(int i) const { return buf[2 * static_cast<std::size_t>(i) + 1]; }
};

Out Mix(AudioMixer& m, int frames) {
  Out o;
  o.buf.assign(2 * static_cast<std::size_t>(frames), 99.0f);  // Mix must overwrite, not add to garbage
  m.Mix(o.buf.data(), frames, RATE);
  return o;
}

AudioMixer::VoiceId Voice(AudioMixer& m, std::shared_ptr<const AudioClip> clip, float volume = 1.0f) {
  auto id = m.CreateVoice();
  m.SetClip(id, std::move(clip));
  m.SetVolume(id, volume);
  return id;
}

}  // namespace

TEST(AudioMixer, TwoSourcesAddUpWithTheirVolumes) {
  AudioMixer m;
  auto a = Voice(m, Constant(0.5f, 100), 0.5f);
  auto b = Voice(m, Constant(-0.2f, 100), 1.0f);
  m.Play(a);
  m.Play(b);
  Out o = Mix(m, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(o.L(i), 0.25f - 0.2f);
    EXPECT_FLOAT_EQ(o.R(i), 0.25f - 0.2f);
  }
}

TEST(AudioMixer, SilenceWhenNothingPlays) {
  AudioMixer m;
  Voice(m, Constant(0.5f, 100));  // never started
  Out o = Mix(m, 8);
  for (float s : o.buf) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixer, LoudSumIsClippedNotWrapped) {
  AudioMixer m;
  for (int i = 0; i < 3; ++i) m.Play(Voice(m, Constant(0.9f, 100)));
  Out o = Mix(m, 4);
  EXPECT_FLOAT_EQ(o.L(0), 1.0f);
}

TEST(AudioMixer, OneShotEndsAfterItsLastFrameAndStopsSounding) {
  AudioMixer m;
  auto v = Voice(m, Constant(0.5f, 30));
  m.Play(v);
  Out o = Mix(m, 50);
  EXPECT_FLOAT_EQ(o.L(29), 0.5f);
  EXPECT_FLOAT_EQ(o.L(30), 0.0f);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, PitchChangesSpeedAndLength) {
  AudioMixer m;
  auto v = Voice(m, Ramp(100));
  m.SetPitch(v, 2.0f);
  m.Play(v);
  Out o = Mix(m, 10);
  EXPECT_FLOAT_EQ(o.L(5), 10.0f / 100);  // twice as far into the clip
  Mix(m, 39);
  EXPECT_TRUE(m.IsPlaying(v));
  Mix(m, 1);  // 50 output frames play the 100-frame clip once
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, LoopWrapsAndKeepsPlaying) {
  AudioMixer m;
  auto v = Voice(m, Ramp(10));
  m.SetLoop(v, true);
  m.Play(v);
  Out o = Mix(m, 25);
  EXPECT_FLOAT_EQ(o.L(3), 0.3f);
  EXPECT_FLOAT_EQ(o.L(13), 0.3f);
  EXPECT_FLOAT_EQ(o.L(23), 0.3f);
  EXPECT_TRUE(m.IsPlaying(v));
  m.SetLoop(v, false);  // a loop switched off finishes the pass it is in
  Mix(m, 5);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, DelayedStartWaitsThenPlaysFromTheBeginning) {
  AudioMixer m;
  auto v = Voice(m, Ramp(100));
  m.Play(v, 0.015);  // 15 frames
  EXPECT_TRUE(m.IsPlaying(v)) << "a scheduled start counts as playing";
  Out first = Mix(m, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(first.L(i), 0.0f);
  Out second = Mix(m, 10);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(second.L(i), 0.0f);
  EXPECT_FLOAT_EQ(second.L(5), 0.0f / 100);
  EXPECT_FLOAT_EQ(second.L(6), 1.0f / 100);
  EXPECT_FLOAT_EQ(second.L(9), 4.0f / 100);
}

// Output frames a cut-off sound takes to fade at RATE.
const int FADE_FRAMES = static_cast<int>(std::lround(AudioMixer::FADE_SECONDS * RATE));

TEST(AudioMixer, PlayAgainRestartsFromTheBeginning) {
  AudioMixer m;
  auto v = Voice(m, Ramp(100));
  m.Play(v);
  Mix(m, 40);
  m.Play(v);
  Out o = Mix(m, FADE_FRAMES + 2);
  // The old start fades out under the new one; once it has, only the new one is heard.
  EXPECT_GT(o.L(0), 0.3f);
  EXPECT_FLOAT_EQ(o.L(FADE_FRAMES), FADE_FRAMES / 100.0f);
  EXPECT_FLOAT_EQ(o.L(FADE_FRAMES + 1), (FADE_FRAMES + 1) / 100.0f);
}

TEST(AudioMixer, PauseKeepsThePlaceAndResumeGoesOn) {
  AudioMixer m;
  auto v = Voice(m, Ramp(100));
  m.Play(v);
  Mix(m, 20);
  m.Pause(v);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_TRUE(m.IsPaused(v));
  Out silent = Mix(m, 30);
  EXPECT_EQ(silent.L(FADE_FRAMES), 0.0f) << "silent once the pause has faded";
  m.Resume(v);
  EXPECT_TRUE(m.IsPlaying(v));
  Out o = Mix(m, FADE_FRAMES + 1);
  EXPECT_LT(o.L(0), 0.20f / 2) << "comes back in, not at full level mid-wave";
  EXPECT_FLOAT_EQ(o.L(FADE_FRAMES), (20.0f + FADE_FRAMES) / 100) << "from the place it paused at";
}

// Every way a sounding voice can be cut off: the output falls to silence over the fade,
// never in one jump (a jump is the click a cut makes).
TEST(AudioMixer, NoCutOffJumpsToSilence) {
  const struct {
    const char* name;
    std::function<void(AudioMixer&, AudioMixer::VoiceId)> cut;
  } cases[] = {
      {"stop", [](AudioMixer& m, AudioMixer::VoiceId v) { m.Stop(v); }},
      {"pause", [](AudioMixer& m, AudioMixer::VoiceId v) { m.Pause(v); }},
      {"release", [](AudioMixer& m, AudioMixer::VoiceId v) { m.ReleaseVoice(v); }},
      {"another clip", [](AudioMixer& m, AudioMixer::VoiceId v) { m.SetClip(v, Constant(0.0f, 100)); }},
      {"restart", [](AudioMixer& m, AudioMixer::VoiceId v) { m.Play(v); }},
  };
  for (const auto& c : cases) {
    AudioMixer m;
    auto v = Voice(m, Ramp(1000), 0.8f);
    m.Play(v);
    Out before = Mix(m, 500);  // half way: the wave stands at 0.4
    c.cut(m, v);
    Out after = Mix(m, 3 * FADE_FRAMES);
    float last = before.L(499), worst = 0.0f;
    for (int i = 0; i < 3 * FADE_FRAMES; ++i) {
      worst = std::max(worst, std::abs(after.L(i) - last));
      last = after.L(i);
    }
    // A ramp of 0.0008 a frame, faded out from 0.4 over FADE_FRAMES frames.
    EXPECT_LT(worst, 0.4f / FADE_FRAMES + 0.01f) << c.name;
    EXPECT_GT(after.L(0), 0.25f) << c.name << ": the cut must not drop straight to silence";
    if (std::string(c.name) != "restart") {
      EXPECT_EQ(after.L(FADE_FRAMES), 0.0f) << c.name << ": silent once faded";
    }
    EXPECT_EQ(m.FadingTails(), 0u) << c.name;
  }
}

TEST(AudioMixer, StopBeforeAnythingWasHeardLeavesNothingToFade) {
  AudioMixer m;
  auto now = Voice(m, Constant(0.5f, 100));
  auto later = Voice(m, Constant(0.5f, 100));
  m.Play(now);
  m.Play(later, 0.5);
  m.Stop(now);
  m.Stop(later);
  EXPECT_EQ(m.FadingTails(), 0u);
  Out o = Mix(m, 4);
  for (float x : o.buf) EXPECT_EQ(x, 0.0f);
}

TEST(AudioMixer, FadesAreKeptFewAndEndOnVirtualTime) {
  AudioMixer m;
  const int rate = 48000;  // a fade is 240 frames here: each restart's fade outlives the burst
  auto v = Voice(m, Constant(0.5f, rate, rate));
  for (std::size_t i = 0; i < 3 * AudioMixer::MAX_TAILS; ++i) {
    m.Play(v);
    float frame[2];
    m.Mix(frame, 1, rate);
  }
  EXPECT_EQ(m.FadingTails(), AudioMixer::MAX_TAILS) << "a burst of restarts keeps only the newest fades";
  m.Stop(v);
  m.Advance(AudioMixer::FADE_SECONDS * 1.01);
  EXPECT_EQ(m.FadingTails(), 0u) << "a headless run lets them end as the device would";
}

TEST(AudioMixer, PauseDuringDelayKeepsTheRestOfTheDelay) {
  AudioMixer m;
  auto v = Voice(m, Constant(0.5f, 100));
  m.Play(v, 0.010);
  Mix(m, 4);
  m.Pause(v);
  Mix(m, 50);
  m.Resume(v);
  Out o = Mix(m, 8);
  EXPECT_EQ(o.L(5), 0.0f);
  EXPECT_FLOAT_EQ(o.L(6), 0.5f);
}

TEST(AudioMixer, StopRewindsAndResumeAfterStopDoesNothing) {
  AudioMixer m;
  auto v = Voice(m, Ramp(100));
  m.Play(v);
  Mix(m, 20);
  m.Stop(v);
  m.Resume(v);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.PlaybackPosition(v), 0.0);
  m.Pause(v);  // pausing a stopped voice must not make Resume start it
  m.Resume(v);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, LinearRolloffValues) {
  struct Case {
    float distance, expected;
  };
  for (Case c : {Case{0.0f, 1.0f}, {2.0f, 1.0f}, {4.0f, 0.75f}, {7.0f, 0.375f}, {10.0f, 0.0f}, {50.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(AudioMixer::LinearRolloff(c.distance, 2.0f, 10.0f), c.expected) << "distance " << c.distance;
  }
}

TEST(AudioMixer, PositionalBlendScalesByDistanceToTheListener) {
  struct Case {
    float blend, distance, expected;
  };
  // min 2, max 10; volume 0.8, constant sample 0.5
  for (Case c : {Case{1.0f, 6.0f, 0.4f * 0.5f},
                 {1.0f, 12.0f, 0.0f},
                 {1.0f, 1.0f, 0.4f},
                 {0.5f, 6.0f, 0.4f * 0.75f},
                 {0.0f, 12.0f, 0.4f}}) {
    AudioMixer m;
    auto v = Voice(m, Constant(0.5f, 100), 0.8f);
    m.SetSpatial(v, c.blend, 2.0f, 10.0f);
    m.SetListenerPosition({1.0f, 1.0f, 0.0f});
    m.SetVoicePosition(v, {1.0f, 1.0f, c.distance});
    m.Play(v);
    Out o = Mix(m, 2);
    EXPECT_NEAR(o.L(1), c.expected, 1e-6f) << "blend " << c.blend << " distance " << c.distance;
    EXPECT_NEAR(o.R(1), c.expected, 1e-6f);
  }
}

TEST(AudioMixer, StereoClipKeepsItsChannels) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = RATE;
  c->channels = 2;
  c->samples = {0.1f, -0.3f, 0.1f, -0.3f, 0.1f, -0.3f};
  AudioMixer m;
  m.Play(Voice(m, c));
  Out o = Mix(m, 4);
  EXPECT_FLOAT_EQ(o.L(1), 0.1f);
  EXPECT_FLOAT_EQ(o.R(1), -0.3f);
  EXPECT_EQ(o.L(3), 0.0f);
}

TEST(AudioMixer, ClipAtAnotherRateIsResampled) {
  AudioMixer m;
  auto v = Voice(m, Constant(0.5f, 200, 2 * RATE));  // 0.1 s at twice the output rate
  m.Play(v);
  Mix(m, 99);
  EXPECT_TRUE(m.IsPlaying(v));
  Mix(m, 1);
  EXPECT_FALSE(m.IsPlaying(v));
}

// A clip below the output rate (the tonal clips are made at half the device rate): it
// lasts its own length, and the frames between two of its samples are interpolated, not
// held, which would add a stair-step buzz.
TEST(AudioMixer, ClipAtALowerRateIsStretchedAndInterpolated) {
  AudioMixer m;
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = RATE / 2;
  for (int i = 0; i < 50; ++i) c->samples.push_back(static_cast<float>(i) / 50);  // 0.1 s
  auto v = Voice(m, c);
  m.Play(v);
  Out o = Mix(m, 6);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(o.L(i), i / 100.0f, 1e-6f) << "frame " << i;
  Mix(m, 93);
  EXPECT_TRUE(m.IsPlaying(v));
  Mix(m, 1);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, AdvancePlaysSilentlyOnVirtualTime) {
  AudioMixer m;
  auto v = Voice(m, Constant(0.5f, 4800, AudioMixer::VIRTUAL_SAMPLE_RATE));  // 0.1 s
  m.Play(v);
  for (int frame = 1; frame <= 5; ++frame) {
    m.Advance(1.0 / 60.0);
    EXPECT_TRUE(m.IsPlaying(v)) << "after frame " << frame;
  }
  m.Advance(1.0 / 60.0 + 1e-4);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, LockHooksWrapMainThreadChanges) {
  AudioMixer m;
  int depth = 0, locks = 0, worst = 0;
  m.SetLockHooks(
      [&] {
        ++locks;
        worst = std::max(worst, ++depth);
      },
      [&] { --depth; });
  auto v = Voice(m, Constant(0.5f, 10));
  m.Play(v);
  (void)m.IsPlaying(v);
  m.Advance(0.5);
  EXPECT_GE(locks, 5);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(worst, 1) << "the lock is never taken twice (a device lock need not be recursive)";
  int before = locks;
  std::vector<float> buf(16);
  m.Mix(buf.data(), 8, RATE);  // the device callback already holds the lock
  EXPECT_EQ(locks, before);
}

TEST(AudioMixer, ReleasedVoiceIsSilentAndItsSlotIsReused) {
  AudioMixer m;
  auto a = Voice(m, Constant(0.5f, 100));
  m.Play(a);
  m.ReleaseVoice(a);
  EXPECT_FALSE(m.IsPlaying(a));
  Out o = Mix(m, 2);
  EXPECT_EQ(o.L(0), 0.0f);
  auto b = m.CreateVoice();
  EXPECT_EQ(a, b);
  EXPECT_FALSE(m.IsPlaying(b));
}

TEST(AudioMixer, NoClipOrEmptyClipNeverCountsAsPlaying) {
  AudioMixer m;
  auto none = m.CreateVoice();
  auto empty = Voice(m, std::make_shared<AudioClip>());
  for (auto v : {none, empty}) {
    m.Play(v);
    EXPECT_FALSE(m.IsPlaying(v));
    m.Play(v, 0.5);
    EXPECT_FALSE(m.IsPlaying(v));
  }
}

// Mute silences the whole output, fading like a cut-off sound, while the voices play on
// underneath: unmuting brings back what still sounds, at the place it has reached.
TEST(AudioMixer, MuteSilencesTheOutputAndUnmuteBringsBackWhatStillPlays) {
  AudioMixer m;
  auto a = Voice(m, Ramp(1000));
  m.Play(a);
  m.SetMuted(true);
  EXPECT_TRUE(m.IsMuted());
  Mix(m, 10);  // the fade out (5 ms)
  Out muted = Mix(m, 100);
  for (float s : muted.buf) EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(m.IsPlaying(a)) << "the voice goes on underneath";
  EXPECT_NEAR(m.PlaybackPosition(a), 0.110, 1e-9);
  m.SetMuted(false);
  Out back = Mix(m, 20);
  EXPECT_LT(back.L(0), back.L(10)) << "it fades back in";
  EXPECT_FLOAT_EQ(back.L(10), 120.0f / 1000.0f) << "the ramp where the voice has got to";
  EXPECT_FLOAT_EQ(back.R(19), 129.0f / 1000.0f);
}
