// The language a launch plays in: the player's stored pick, else --language, else the
// first of the device's languages that the content has, else English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Runtime.h"
#include "economy/PlayerSettings.h"
#include "platform/core/Strings.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using qb::test::ScratchDir;

// Each case gets its own scratch folder and Runtime, so a pick stored by one cannot decide the
// language of the next.
TEST(LaunchLanguage, ThePlayersPickThenTheOptionThenTheDeviceThenEnglish) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: never picked
    std::string option;
    std::vector<std::string> device;
    const char* played;
  };
  // Region and encoding do not count: es-MX finds the content's es. In that row fr is passed over
  // because the content lacks it, and es beats en by standing earlier in the device's list.
  const Case cases[] = {
      {"nothing asked", nullptr, "", {}, "en"},
      {"the device's first language the content has", nullptr, "", {"fr-FR", "es-MX", "en-GB"}, "es"},
      {"a device of languages the content lacks", nullptr, "", {"de_DE.UTF-8", "ja"}, "en"},
      {"the option over the device", nullptr, "en", {"es-ES"}, "en"},
      {"the player's pick over both", "es", "en", {"en-US"}, "es"},
      {"a pick the content no longer has", "fr", "", {"es"}, "es"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    AppOptions a;
    a.headless = true;
    a.contentDir = std::string(QB_SOURCE_DIR) + "/content";
    a.dataDir = scratch / "data";
    a.logFile = scratch / "data/debug.log";
    a.language = c.option;
    a.preferredLocales = c.device;
    Runtime rt(a);
    ASSERT_TRUE(rt.StartServices()) << c.name;
    // Stored after the services are up but before any content step, so the row passes only if the
    // language is chosen later than this.
    if (c.stored) rt.Prefs().SetString(PlayerSettings::PREFS_SETTINGS_LANGUAGE, c.stored);
    Result<void> loaded;
    for (int step = 0; step < rt.ContentSteps() && loaded; ++step) loaded = rt.LoadContentStep(step);
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(rt.GetEngine().GetStrings().Language(), c.played) << c.name;
    // A fallback must not be saved as if it were a pick, or later launches would rank it above the
    // option and the device.
    EXPECT_EQ(rt.Prefs().HasKey(PlayerSettings::PREFS_SETTINGS_LANGUAGE), c.stored != nullptr) << c.name << ": nothing stored";
  }
}
