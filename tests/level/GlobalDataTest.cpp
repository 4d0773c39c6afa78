// The shared saved values (GlobalData) over both stores the game runs on: the exact
// keys, "read creates" on first read, only 1 reading as true, and reads with a default
// that leave no trace.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>

#include "common/GlobalData.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/services/SqlitePrefs.h"
#include "tests/services/ScratchDir.h"

using namespace qb;

namespace {

// Runs each test once per store, through a fixture that hands out the current store and can reopen
// it. The tests pair the GlobalData accessors with raw reads and writes of the literal key on the
// same store, so a wrong key or value shows on one side. Relaunch then tells what was really
// saved: for SQLite the values must come back from the file.
enum class Store { Memory, Sqlite };

void PrintTo(Store s, std::ostream* os) { *os << (s == Store::Memory ? "memory store" : "SQLite store"); }

// A store that can be "launched" again: the SQLite one is closed and reopened from its
// file, the memory one stays as it is (it has no later launch to offer).
class SavedState : public ::testing::TestWithParam<Store> {
 protected:
  void SetUp() override { Relaunch(); }
  void Relaunch() {
    // The memory store is made once and then kept; a new one on each relaunch would lose the
    // values the next checks read.
    if (GetParam() == Store::Memory) {
      if (!_prefs) _prefs = std::make_unique<MemoryPrefs>();
      return;
    }
    // The old store is closed before the same file is opened again, so later reads come from what
    // it left on disk.
    _prefs.reset();
    auto r = SqlitePrefs::Open(_dir / SqlitePrefs::FILE_NAME);
    ASSERT_TRUE(r) << r.Error();
    _prefs = std::move(r->prefs);
  }
  PlayerPrefs& Prefs() { return *_prefs; }

 private:
  // Declared before the store and so destroyed after it: the SQLite file is closed while its
  // folder is still held.
  test::ScratchDir _dir;
  std::unique_ptr<PlayerPrefs> _prefs;
};

struct IntAccessor {
  // Written out here instead of taken from GlobalData, so a changed key fails the test; it would
  // orphan values already saved.
  const char* key;
  int (*get)(PlayerPrefs&);
  void (*set)(PlayerPrefs&, int);
};

const IntAccessor INT_ACCESSORS[] = {
    {"CurrentLevelIndex", GlobalData::CurrentLevelIndex, GlobalData::SetCurrentLevelIndex},
    {"GlobalLevelCount", GlobalData::GlobalLevelCount, GlobalData::SetGlobalLevelCount},
    {"GlobalLevelsLoopCount", GlobalData::GlobalLevelsLoopCount, GlobalData::SetGlobalLevelsLoopCount},
    {"CurrentSkin", GlobalData::CurrentSkin, GlobalData::SetCurrentSkin},
};

}  // namespace

TEST_P(SavedState, FreshInstall_FirstReadIsZeroAndCreatesTheKey) {
  for (const IntAccessor& a : INT_ACCESSORS) {
    // Looked up before the read, because the read itself creates the key.
    EXPECT_FALSE(Prefs().HasKey(a.key)) << a.key;
    EXPECT_EQ(a.get(Prefs()), 0) << a.key;
    EXPECT_TRUE(Prefs().HasKey(a.key)) << a.key;
  }
  EXPECT_FALSE(Prefs().HasKey("TutorialCompleted"));
  EXPECT_FALSE(GlobalData::TutorialCompleted(Prefs()));
  EXPECT_TRUE(Prefs().HasKey("TutorialCompleted"));

  Relaunch();
  for (const IntAccessor& a : INT_ACCESSORS) {
    EXPECT_TRUE(Prefs().HasKey(a.key)) << a.key << " was kept for the next launch";
    // The default -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs().GetInt(a.key, -1), 0) << a.key;
  }
  EXPECT_EQ(Prefs().GetInt("TutorialCompleted", -1), 0);
}

TEST_P(SavedState, WrittenValues_AreReadBackUnderTheirKeys_InThisAndTheNextLaunch) {
  int value = 3;
  // Writes 3, 4, 5 and 6 in table order; distinct values expose two accessors that share a key.
  for (const IntAccessor& a : INT_ACCESSORS) a.set(Prefs(), value++);
  for (int launch = 0; launch < 2; ++launch) {
    value = 3;
    for (const IntAccessor& a : INT_ACCESSORS) {
      EXPECT_EQ(a.get(Prefs()), value) << a.key;
      EXPECT_EQ(Prefs().GetInt(a.key), value) << a.key;
      ++value;
    }
    Relaunch();
  }
}

TEST_P(SavedState, ReadCreates_KeepsAValueAlreadyThere) {
  Prefs().SetInt("GlobalLevelCount", 41);
  Prefs().SetInt("CurrentSkin", -2);
  EXPECT_EQ(GlobalData::GlobalLevelCount(Prefs()), 41);
  EXPECT_EQ(GlobalData::CurrentSkin(Prefs()), -2);
}

TEST_P(SavedState, TutorialCompleted_OnlyAStoredOneReadsAsTrue) {
  const struct {
    int stored;
    bool reads;
  } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}, {INT_MAX, false}};
  // The values 2, -1 and INT_MAX rule out a plain non-zero test.
  for (const auto& c : cases) {
    Prefs().SetInt("TutorialCompleted", c.stored);
    EXPECT_EQ(GlobalData::TutorialCompleted(Prefs()), c.reads) << c.stored;
  }
  Prefs().SetString("TutorialCompleted", "yes");  // a string is no int: the default 0
  EXPECT_FALSE(GlobalData::TutorialCompleted(Prefs()));

  GlobalData::SetTutorialCompleted(Prefs(), true);
  EXPECT_EQ(Prefs().GetInt("TutorialCompleted", -1), 1);
  Relaunch();
  EXPECT_TRUE(GlobalData::TutorialCompleted(Prefs()));
  GlobalData::SetTutorialCompleted(Prefs(), false);
  EXPECT_EQ(Prefs().GetInt("TutorialCompleted", -1), 0);
}

TEST_P(SavedState, ReadWithDefault_GivesTheDefaultAndWritesNothing) {
  const struct {
    const char* key;
    int defaultValue;
  } reads[] = {{"StartBonusAdded", 0}, {"SettingsVibro", 1}, {"SettingsSfx", 1}, {"BaseStoreDataItem0", 0}};
  for (const auto& r : reads) EXPECT_EQ(Prefs().GetInt(r.key, r.defaultValue), r.defaultValue) << r.key;
  EXPECT_EQ(Prefs().GetString("PlayerName"), "");
  EXPECT_EQ(Prefs().GetInt("PlayerMoney"), 0);
  Relaunch();
  // Asked after the relaunch, so a default that a read had saved would be found here.
  for (const auto& r : reads) EXPECT_FALSE(Prefs().HasKey(r.key)) << r.key;
  EXPECT_FALSE(Prefs().HasKey("PlayerName"));
  EXPECT_FALSE(Prefs().HasKey("PlayerMoney"));
}

INSTANTIATE_TEST_SUITE_P(Stores, SavedState, ::testing::Values(Store::Memory, Store::Sqlite),
                         [](const ::testing::TestParamInfo<Store>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // printed form with its space cannot serve here.
                           return info.param == Store::Memory ? std::string("Memory") : std::string("Sqlite");
                         });
