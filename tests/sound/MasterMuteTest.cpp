// The mute switch at the audio output: whatever the game starts (a letter tap, the win,
// a hammer's thud), the mixer hands the device silence while the switch is on, and the
// sound comes back when it is off; the switch is stored and found at the next start.
#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "sound/MasterMute.h"

using namespace qb;
using namespace qb::testing;

namespace {

std::vector<Sound> Sounds() {
  return {Entry(SoundType::Click, 1.0), Entry(SoundType::Victoty, 1.0), Entry(SoundType::HammerHit, 1.0)};
}

// The loudest sample of 10 ms of output (after the 5 ms fade of a switch).
float Loudest(AudioMixer& mixer) {
  std::vector<float> fade(2 * 441), buf(2 * 441);
  mixer.Mix(fade.data(), 441, 44100);
  mixer.Mix(buf.data(), 441, 44100);
  float peak = 0.0f;
  for (float s : buf) peak = std::max(peak, std::abs(s));
  return peak;
}

struct MuteWorld : SoundWorld {
  MasterMute* mute = nullptr;
  Button* button = nullptr;
  Image* icon = nullptr;
  explicit MuteWorld(const std::vector<std::pair<const char*, int>>& stored = {}) : SoundWorld(Sounds(), stored) {
    Node& b = engine.CreateNode("MuteButton");
    button = &b.AddComponent<Button>();
    icon = &b.AddComponent<Image>();
    mute = &manager->GetNode().AddComponent<MasterMute>();
    mute->button = button;
    mute->icon = icon;
    Frames(1);
  }
};

}  // namespace

TEST(MasterMute, EverySoundOfTheManagerFallsSilentAtTheOutputAndComesBack) {
  for (SoundType type : {SoundType::Click, SoundType::Victoty, SoundType::HammerHit}) {
    SCOPED_TRACE(SoundTypeName(type));
    MuteWorld w;
    w.manager->Play(type);
    EXPECT_GT(Loudest(w.mixer), 0.1f) << "heard before the mute";
    w.button->Click();
    EXPECT_TRUE(w.settings->MuteValue());
    EXPECT_EQ(w.icon->sprite, "sound_off");
    w.manager->Play(type);  // a start while muted still starts (and counts), unheard
    EXPECT_EQ(w.Starts(type), 2);
    EXPECT_EQ(Loudest(w.mixer), 0.0f);
    w.button->Click();
    EXPECT_EQ(w.icon->sprite, "sound");
    EXPECT_GT(Loudest(w.mixer), 0.1f) << "what still plays is heard again";
  }
}

// The settings window flips the same switch: the output follows it in the next frame,
// and the sound-effects switch, which reaches only animation sounds, mutes nothing.
TEST(MasterMute, FollowsTheSwitchWhereverItIsFlippedAndTheSfxSwitchStaysNarrow) {
  MuteWorld w;
  w.settings->ActionSetValueSfxSettings.Raise(false);
  w.Frames(1);
  w.manager->Play(SoundType::Click);
  EXPECT_GT(Loudest(w.mixer), 0.1f) << "sound effects off still lets the manager's sounds through";
  w.settings->ActionSetValueMute.Raise(true);
  w.Frames(1);
  EXPECT_TRUE(w.mixer.IsMuted());
  EXPECT_EQ(Loudest(w.mixer), 0.0f);
  EXPECT_EQ(w.prefs.GetInt(PlayerSettings::PREFS_SETTINGS_MUTE, -1), 1);
}

// A stored value other than 1 reads as off, as for the other switches.
TEST(MasterMute, AStoredMuteHoldsFromTheNextStartsFirstFrame) {
  struct Case {
    int stored;
    bool muted;
  };
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    MuteWorld w({{PlayerSettings::PREFS_SETTINGS_MUTE, c.stored}});
    EXPECT_EQ(w.settings->MuteValue(), c.muted);
    EXPECT_EQ(w.mixer.IsMuted(), c.muted);
    EXPECT_EQ(w.icon->sprite, c.muted ? "sound_off" : "sound");
  }
  MuteWorld fresh;
  EXPECT_FALSE(fresh.mixer.IsMuted()) << "a fresh install plays its sounds";
}
