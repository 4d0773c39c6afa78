/*
 * Checks how the wallet and the player's settings are loaded, changed, announced and stored. Most
 * tests use the fixture's engine with an in-memory store: they fill the store, create the
 * component, raise its actions and compare the stored keys and log lines. Tables of cases build a
 * new engine and store for each row, so nothing carries over. The kill test uses a database file
 * and child processes instead, since only a process that really ends can show what had reached the
 * disk.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/services/SqlitePrefs.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using namespace qb::test;

namespace {

using PlayerTest = EconomyFixture;

// Keeps the log lines that begin with the wallet's prefix, in their order; rfind from position 0
// matches only at the start. Comparing the whole list also catches a line too many, which a plain
// search would miss.
std::vector<std::string> WalletLines(const DebugLog& log) {
  std::vector<std::string> out;
  for (const auto& l : log.Lines())
    if (l.rfind("PlayerData::Prefs", 0) == 0) out.push_back(l);
  return out;
}

}  // namespace

TEST_F(PlayerTest, FreshInstallCreatesTheDefaultWalletAndStoresIt) {
  std::vector<std::pair<int, std::string>> announced;
  Player& player = MakePlayer();
  EXPECT_EQ(Player::Singletone, &player);
  EXPECT_EQ(player.PlayerStuct().playerMoney, 30);
  EXPECT_EQ(player.PlayerStuct().playerName, "localplayer");
  EXPECT_EQ(prefs.GetString("PlayerName"), "localplayer");
  // The default of -1 tells a missing key from a stored balance, here and in the other checks that
  // pass it.
  EXPECT_EQ(prefs.GetInt("PlayerMoney", -1), 30);
  EXPECT_EQ(WalletLines(engine.Log()), (std::vector<std::string>{"PlayerData::Prefs <NEW> (name: localplayer) (money: 30)"}));
}

TEST_F(PlayerTest, StoredWalletLoadsWithItsLine) {
  // When hasMoney is false the balance key is never written and the money column is ignored.
  struct Case {
    const char* name;
    bool hasMoney;
    int money;
    const char* expectName;
    int expectMoney;
    const char* line;
    int storedAfter;  // -1: no balance key
  };
  const Case cases[] = {
      {"kim", true, 125, "kim", 125, "PlayerData::Prefs <LOAD> (name: kim) (money: 125)", 125},
      {"kim", false, 0, "kim", 0, "PlayerData::Prefs <LOAD> (name: kim) (money: 0)", -1},
      {"kim", true, -40, "kim", -40, "PlayerData::Prefs <LOAD> (name: kim) (money: -40)", -40},
      // A blank name is no player: the stored balance is overwritten.
      {"  \t", true, 999, "localplayer", 30, "PlayerData::Prefs <NEW> (name: localplayer) (money: 30)", 30},
      {"", true, 999, "localplayer", 30, "PlayerData::Prefs <NEW> (name: localplayer) (money: 30)", 30},
  };
  for (const Case& c : cases) {
    Engine e;
    MemoryPrefs p;
    e.GetServices().prefs = &p;
    // The store is filled before Init, which is where the wallet is read.
    p.SetString("PlayerName", c.name);
    if (c.hasMoney) p.SetInt("PlayerMoney", c.money);
    Node& n = e.CreateNode("Player");
    auto& player = n.AddComponent<Player>();
    player.Init();
    EXPECT_EQ(player.PlayerStuct().playerName, c.expectName) << "name '" << c.name << "'";
    EXPECT_EQ(player.PlayerStuct().playerMoney, c.expectMoney) << "name '" << c.name << "'";
    // Loading a name that has no balance plays with 0 coins but does not write the key, so the
    // read still gives -1.
    EXPECT_EQ(p.GetInt("PlayerMoney", -1), c.storedAfter);
    EXPECT_TRUE(e.Log().Contains(c.line)) << c.line;
  }
}

TEST_F(PlayerTest, DebitsBeyondTheBalanceGoNegativeAndAnnounceEachValue) {
  Player& player = MakePlayer();
  // The subscription comes after the wallet is set up, so the list starts with the first debit.
  // From 30, three debits of 20 give 10, -10 and -30, and the later 100 brings it to 70.
  std::vector<int> announced;
  player.ActionPlayerDataUpdate.Subscribe([&](int money, const std::string& name) {
    announced.push_back(money);
    EXPECT_EQ(name, "localplayer");
  });
  for (int i = 0; i < 3; ++i) player.ActionPlayerDeleteMoney.Raise(20);
  EXPECT_EQ(announced, (std::vector<int>{10, -10, -30}));
  player.ActionPlayerAddMoney.Raise(100);
  EXPECT_EQ(announced.back(), 70);
}

TEST_F(PlayerTest, EveryBalanceChangeIsStoredSilently) {
  Player& player = MakePlayer();
  // Setting up the wallet has already logged a line. Clearing the log here means that any wallet
  // line found at the end came from the two changes.
  engine.Log().ClearMemory();
  player.ActionPlayerAddMoney.Raise(100);
  EXPECT_EQ(prefs.GetInt("PlayerMoney"), 130);
  player.ActionPlayerDeleteMoney.Raise(45);
  EXPECT_EQ(prefs.GetInt("PlayerMoney"), 85);
  EXPECT_TRUE(WalletLines(engine.Log()).empty());
}

TEST_F(PlayerTest, QuitSavesWithTheSaveLine) {
  Player& player = MakePlayer();
  player.ActionPlayerAddMoney.Raise(12);
  // No frame runs between the credit and the quit, so the save line has to carry the new balance
  // of 42 at once.
  engine.Quit();
  EXPECT_TRUE(engine.Log().Contains("PlayerData::Prefs <SAVE> (name: localplayer) (money: 42)"));
}

TEST_F(PlayerTest, RenameRequestsLeaveTheName) {
  Player& player = MakePlayer();
  // The request must change neither the wallet in memory nor the stored name.
  player.ActionPlayerEditName.Raise("someone else");
  EXPECT_EQ(player.PlayerStuct().playerName, "localplayer");
  EXPECT_EQ(prefs.GetString("PlayerName"), "localplayer");
}

TEST_F(PlayerTest, ResetGoesBackToANewWalletAndAnnouncesIt) {
  Player& player = MakePlayer();
  player.ActionPlayerAddMoney.Raise(500);
  int announced = 0;
  player.ActionPlayerDataUpdate.Subscribe([&](int money, const std::string&) { announced = money; });
  // The balance falls from 530 to the starting 30. The reset is logged as a save, not as a new
  // wallet.
  player.PlayerResetStats();
  EXPECT_EQ(announced, 30);
  EXPECT_EQ(prefs.GetInt("PlayerMoney"), 30);
  EXPECT_TRUE(engine.Log().Contains("PlayerData::Prefs <SAVE> (name: localplayer) (money: 30)"));
}

TEST_F(PlayerTest, ASecondPlayerIsDestroyedAndNeverSpeaksForTheWallet) {
  Player& first = MakePlayer();
  Node& n = engine.CreateNode("Player2");
  auto& second = n.AddComponent<Player>();
  prefs.SetInt("PlayerMoney", 30);
  first.ActionPlayerAddMoney.Raise(70);  // the real wallet holds 100
  // The first player already holds the singleton, so Init has to leave it there and mark the
  // newcomer for removal.
  second.Init();
  EXPECT_EQ(Player::Singletone, &first);
  engine.Quit();  // in the same frame, before the duplicate is removed
  // Both players still exist at this quit. Any value other than 100 would mean that the duplicate
  // had written over the real wallet.
  EXPECT_EQ(prefs.GetInt("PlayerMoney"), 100);
  Frames(1);
  // Only the duplicate component goes; its node stays, which is why it can still be asked here.
  EXPECT_EQ(n.GetComponent<Player>(), nullptr);
}

TEST_F(PlayerTest, TheSingletoneIsClearedWhenItsPlayerGoes) {
  Player& player = MakePlayer();
  engine.Destroy(&player.GetNode());
  // The destruction is carried out by the frame, and the player reference must not be used after
  // it.
  Frames(1);
  EXPECT_EQ(Player::Singletone, nullptr);
}

// The app is killed (no quit notification) one frame after coins were earned or
// spent: the next start must see the new balance.
TEST(PlayerKillTest, BalanceChangedBeforeAKillIsThereAtTheNextStart) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Valid());
  const std::string path = dir / "prefs.db";
  struct Step {
    int add;
    int expect;
  };
  // The steps share one database, so each expected balance builds on the last: the first start
  // creates 30, adding 70 makes 100, and taking 35 leaves 65.
  for (const Step& s : {Step{0, 30}, Step{70, 100}, Step{-35, 65}}) {
    // The parent has no database open at this point, because its own handle lives only to the end
    // of each pass. Child and parent therefore never share a connection.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto r = SqlitePrefs::Open(path);
      // The child leaves through _exit even on failure, so it never returns into the test runner;
      // the code 10 reaches the parent as a failed step.
      if (!r) _exit(10);
      Engine e;
      e.GetServices().prefs = r->prefs.get();
      // As an engine module the store takes part in the single frame that is run before the kill.
      e.AddModule(r->prefs.get());
      auto& player = e.CreateNode("Player").AddComponent<Player>();
      player.Init();
      if (s.add > 0) player.ActionPlayerAddMoney.Raise(s.add);
      if (s.add < 0) player.ActionPlayerDeleteMoney.Raise(-s.add);
      e.RunFrame(DT);
      _exit(0);  // killed: no quit, no destructors
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed or could not open the database must not pass for a killed game, so only
    // a plain exit with 0 goes on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto r = SqlitePrefs::Open(path);
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->prefs->GetInt("PlayerMoney", -1), s.expect);
  }
}

TEST_F(PlayerTest, SettingsLoadBeforeTheFirstFrameAndStoreEveryFlip) {
  // With stored false no keys are written and the two numbers are ignored. The row with 2 shows
  // that a value other than 1 reads as off.
  struct Case {
    bool stored;
    int vibro, sfx;
    bool expectVibro, expectSfx;
  };
  // A fresh install has both on; only a stored 1 reads as on.
  for (const Case& c : {Case{false, 0, 0, true, true}, Case{true, 0, 1, false, true}, Case{true, 2, 0, false, false},
                        Case{true, 1, 1, true, true}}) {
    Engine e;
    MemoryPrefs p;
    e.GetServices().prefs = &p;
    if (c.stored) {
      p.SetInt("SettingsVibro", c.vibro);
      p.SetInt("SettingsSfx", c.sfx);
    }
    auto& settings = e.CreateNode("Settings").AddComponent<PlayerSettings>();
    // Before the first frame the stored values have not been read: vibro answers off and sound
    // answers on, whatever the store holds.
    EXPECT_FALSE(settings.VibroValue());  // until the first frame
    EXPECT_TRUE(settings.SfxValue());
    e.RunFrame(DT);
    EXPECT_EQ(settings.VibroValue(), c.expectVibro);
    EXPECT_EQ(settings.SfxValue(), c.expectSfx);
    EXPECT_EQ(p.HasKey("SettingsVibro"), c.stored);  // reading writes nothing
  }
  auto& settings = engine.CreateNode("Settings").AddComponent<PlayerSettings>();
  Frames(1);
  settings.ActionSetValueVibroSettings.Raise(false);
  EXPECT_FALSE(settings.VibroValue());
  EXPECT_EQ(prefs.GetInt("SettingsVibro", -1), 0);
  // Sound starts on, so it is turned off and on again. The stored 1 can only come from the second
  // flip, as loading writes no key.
  settings.ActionSetValueSfxSettings.Raise(false);
  settings.ActionSetValueSfxSettings.Raise(true);
  EXPECT_TRUE(settings.SfxValue());
  EXPECT_EQ(prefs.GetInt("SettingsSfx", -1), 1);
}

TEST_F(PlayerTest, TheLanguageLoadsAStoredCodeTheContentHas_AndStoresEveryChange) {
  struct Case {
    const char* stored;  // nullptr: never picked
    const char* played;
  };
  // A code no language folder has any more (or a mangled one) leaves the start's choice.
  for (const Case& c : {Case{nullptr, "en"}, Case{"es", "es"}, Case{"fr", "en"}, Case{"", "en"}}) {
    Engine e;
    MemoryPrefs p;
    e.GetServices().prefs = &p;
    // The languages have to be known before the first frame, because the stored code is checked
    // against them then.
    e.GetStrings().SetLanguages({{"en", {}}, {"es", {}}});
    if (c.stored) p.SetString("SettingsLanguage", c.stored);
    auto& settings = e.CreateNode("Settings").AddComponent<PlayerSettings>();
    e.RunFrame(DT);
    EXPECT_EQ(settings.LanguageValue(), c.played) << (c.stored ? c.stored : "none");
    // A code that is refused stays in the store as it was; only the language played falls back to
    // English.
    EXPECT_EQ(p.HasKey("SettingsLanguage"), c.stored != nullptr) << "reading writes nothing";
  }
  engine.GetStrings().SetLanguages({{"en", {}}, {"es", {}}});
  auto& settings = engine.CreateNode("Settings").AddComponent<PlayerSettings>();
  Frames(1);
  settings.ActionSetValueLanguage.Raise("es");
  EXPECT_EQ(engine.GetStrings().Language(), "es");
  EXPECT_EQ(prefs.GetString("SettingsLanguage"), "es");
  // An unknown code must leave both the language in use and the stored choice at Spanish.
  settings.ActionSetValueLanguage.Raise("de");
  EXPECT_EQ(settings.LanguageValue(), "es");
  EXPECT_EQ(prefs.GetString("SettingsLanguage"), "es") << "a code with no language is not stored";
}
