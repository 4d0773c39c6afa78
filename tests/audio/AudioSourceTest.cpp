// Audio sources as scene components, on a headless engine whose mixer runs on virtual time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "platform/core/Engine.h"

using namespace qb;

namespace {

// Runs AudioSource components through whole engine frames and checks when they count as playing
// and how loud they come out. Headless wires a mixer and a virtual device into an engine, so
// playback moves on by DT per RunFrame without sound hardware. The timing tests count frames
// around a clip's end; the roll-off test also pulls a sample straight from the mixer.
constexpr double DT = 1.0 / 60.0;

std::shared_ptr<const AudioClip> Tone(double seconds, int rate = 44100) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(static_cast<std::size_t>(seconds * rate), 0.5f);
  return c;
}

// The mixer outlives the engine, as in the app.
struct Headless {
  // Declaration order matters: the device is built from the mixer, and the engine, destroyed
  // first, holds pointers to both.
  AudioMixer mixer;
  VirtualAudioDevice device{mixer};
  Engine engine;
  Headless() {
    engine.GetServices().audio = &mixer;
    engine.AddModule(&device);
  }
  AudioSource& Source(std::shared_ptr<const AudioClip> clip, const char* name = "speaker") {
    AudioSource& s = engine.CreateNode(name).AddComponent<AudioSource>();
    s.SetClip(std::move(clip));
    return s;
  }
  // Mixes one stereo frame at Tone's default rate and returns its left sample. The buffer needs
  // two floats for that one frame.
  float MixOne() {
    std::vector<float> buf(2);
    mixer.Mix(buf.data(), 1, 44100);
    return buf[0];
  }
};

}  // namespace

TEST(AudioSource, IsPlayingForTheClipsLengthOfFrames) {
  Headless h;
  AudioSource& s = h.Source(Tone(0.24));  // 14.4 frames of 1/60 s
  h.engine.RunFrame(DT);
  s.Play();
  int playingFrames = 0;
  for (int i = 0; i < 40; ++i) {
    if (s.IsPlaying()) ++playingFrames;
    h.engine.RunFrame(DT);
  }
  // The check comes before each frame, so it is true after 0 to 14 elapsed frames: 15 times.
  EXPECT_EQ(playingFrames, 15);
}

TEST(AudioSource, PitchShortensThePlayOnVirtualTime) {
  Headless h;
  AudioSource& s = h.Source(Tone(0.5));
  s.SetPitch(2.0f);
  s.Play();
  // At double pitch 0.5 s lasts 0.25 s, exactly 15 frames. Checking after 14 and 16 keeps rounding
  // at the boundary out of the result.
  for (int i = 0; i < 14; ++i) h.engine.RunFrame(DT);
  EXPECT_TRUE(s.IsPlaying());
  for (int i = 0; i < 2; ++i) h.engine.RunFrame(DT);
  EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioSource, DelayedStartPlaysForDelayPlusLength) {
  Headless h;
  AudioSource& s = h.Source(Tone(0.1));
  s.PlayDelayed(0.2f);
  for (int i = 0; i < 17; ++i) h.engine.RunFrame(DT);  // 0.283 s: within the clip
  EXPECT_TRUE(s.IsPlaying());
  for (int i = 0; i < 2; ++i) h.engine.RunFrame(DT);  // 0.317 s: over
  EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioSource, PauseHoldsAcrossFrames) {
  Headless h;
  AudioSource& s = h.Source(Tone(0.1));
  s.Play();
  h.engine.RunFrame(DT);
  s.Pause();
  for (int i = 0; i < 30; ++i) h.engine.RunFrame(DT);
  EXPECT_FALSE(s.IsPlaying());
  s.UnPause();
  EXPECT_TRUE(s.IsPlaying());
  // The clip lasts 6 frames: one ran before the pause, so 4 more make 5, and the next 2 pass the
  // end.
  for (int i = 0; i < 4; ++i) h.engine.RunFrame(DT);
  EXPECT_TRUE(s.IsPlaying()) << "the paused time did not count";
  for (int i = 0; i < 2; ++i) h.engine.RunFrame(DT);
  EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioSource, RolloffFollowsTheNodeAndTheListener) {
  Headless h;
  Node& ears = h.engine.CreateNode("camera");
  ears.AddComponent<AudioListener>();
  AudioSource& s = h.Source(Tone(2.0));
  s.SetVolume(1.0f);
  s.SetSpatialBlend(1.0f);
  s.SetLinearRolloff(1.0f, 11.0f);
  s.GetNode().SetPosition({0, 0, 6});  // 6 from the listener: half way down the roll-off
  s.Play();
  h.engine.RunFrame(DT);
  // Gain is (11 - 6) / (11 - 1) = 0.5, times the tone's 0.5 level.
  EXPECT_NEAR(h.MixOne(), 0.25f, 1e-4f);
  ears.SetPosition({0, 0, 6.5f});  // the listener walks up to the source
  h.engine.RunFrame(DT);
  // Now 0.5 apart, inside the minimum distance of 1, so the tone is at full level.
  EXPECT_NEAR(h.MixOne(), 0.5f, 1e-4f);
}

TEST(AudioSource, DisabledSourceStopsAndWillNotStart) {
  Headless h;
  AudioSource& s = h.Source(Tone(1.0));
  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioSource, WithoutAMixerKeepsItsSettingsAndNeverPlays) {
  Engine e;
  AudioSource& s = e.CreateNode("speaker").AddComponent<AudioSource>();
  s.SetClip(Tone(1.0));
  s.SetVolume(0.3f);
  s.SetLoop(true);
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.Volume(), 0.3f);
  EXPECT_TRUE(s.Loop());
}
