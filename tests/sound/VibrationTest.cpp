// The device vibration call and the vibration switch.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Node.h"
#include "sound/AndroidVibration.h"
#include "tests/sound/SoundFixture.h"

using namespace qb;
using namespace qb::testing;

TEST(AndroidVibration, PassesRequestsWhileTheSwitchIsOn) {
  SoundWorld w;
  ASSERT_TRUE(w.settings->VibroValue()) << "a fresh install has vibration on";
  AndroidVibration::Vibrate(50);
  AndroidVibration::Vibrate(std::int64_t{1} << 33);  // the full 64-bit duration reaches the device
  EXPECT_EQ(w.vibration.Requests(), 2);
  EXPECT_EQ(w.vibration.LastMilliseconds(), std::int64_t{1} << 33);
  EXPECT_TRUE(w.engine.Log().Contains("vibrate 50 ms"));
}

TEST(AndroidVibration, SwitchOffStopsVibrationButNotSound) {
  SoundWorld w({Entry(SoundType::Click, 0.5), Entry(SoundType::Fail, 0.5)});
  w.settings->ActionSetValueVibroSettings.Raise(false);
  // A letter tap and a fail, each with its sound and vibration.
  w.manager->Play(SoundType::Click);
  AndroidVibration::Vibrate(40);
  w.manager->Play(SoundType::Fail);
  AndroidVibration::Vibrate(400);
  EXPECT_EQ(w.vibration.Requests(), 0);
  EXPECT_FALSE(w.engine.Log().Contains("vibrate"));
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Click));
  EXPECT_TRUE(w.manager->IsPlaying(SoundType::Fail));
  w.settings->ActionSetValueVibroSettings.Raise(true);
  AndroidVibration::Vibrate(40);
  EXPECT_EQ(w.vibration.Requests(), 1);
}

TEST(AndroidVibration, NothingHappensWithoutAPlayerOrADevice) {
  {
    Engine e;
    AndroidVibration::Vibrate(50);  // no player registered: nothing to ask, no crash
  }
  SoundWorld w;
  w.engine.GetServices().vibration = nullptr;
  AndroidVibration::Vibrate(50);
  EXPECT_EQ(w.vibration.Requests(), 0);
}

// The device behind the recorder (the browser's vibrator on the web) feels exactly the
// requests the switch lets through, with their lengths, in order.
TEST(AndroidVibration, TheDeviceFeelsWhatTheSwitchLetsThroughAtItsLength) {
  struct Device : Vibration {
    std::vector<std::int64_t> felt;
    void Vibrate(std::int64_t ms) override { felt.push_back(ms); }
  } device;
  SoundWorld w;
  VibrationRecorder recorder(&w.engine.Log(), &device);
  w.engine.GetServices().vibration = &recorder;
  AndroidVibration::Vibrate(40);
  w.settings->ActionSetValueVibroSettings.Raise(false);
  AndroidVibration::Vibrate(400);
  w.settings->ActionSetValueVibroSettings.Raise(true);
  AndroidVibration::Vibrate(400);
  EXPECT_EQ(device.felt, (std::vector<std::int64_t>{40, 400}));
  EXPECT_EQ(recorder.Requests(), 2) << "the count the driver reports is what the device felt";
}
