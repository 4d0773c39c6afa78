// The wallet, the bonuses, the store and the windows in the built game, through the
// headless driver: each run plays a script on virtual time and every `dump` line is read
// back. Runs are seeded and start from a fresh data folder; runs that share a folder are
// successive launches of one install.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/scenarios/ScenarioRun.h"
#include "tests/services/ScratchDir.h"

using nlohmann::json;
using qb::test::ReadBytes;
using qb::test::ScratchDir;

namespace {

using Launch = qb::test::ScenarioRun;

// One launch of the game on the install in `dir`; its debug log is read from there.
Launch Play(const ScratchDir& dir, const std::string& script, bool network = false, std::vector<std::string> args = {}) {
  qb::test::GameLaunch launch;
  launch.extraArgs = std::move(args);
  launch.script = script;
  launch.dataDir = dir / "data";
  // The fixed seed makes two runs of the same script match frame for frame, which lets a test
  // measure a moment in one launch and use it in another.
  launch.seed = 5;
  launch.network = network;
  // Calling Play again with the same directory continues the same install, because the data folder
  // lives inside it. A new directory is a fresh install.
  launch.workDir = dir.Path();
  return qb::test::PlayScenario(launch);
}

std::string Log(const ScratchDir& dir) { return ReadBytes(dir / "data/debug.log"); }

// The first-level guide hides the keyboard until the object is half restored; it runs
// once per install, so a first launch that starts it lets the next one type at once.
void PassTheGuide(const ScratchDir& dir) {
  // ASSERT_EQ works only in a function that returns void, and a failure here ends this helper, not
  // the test that called it.
  Launch r = Play(dir, "frames 2\ntap start\nframes 2\nquit\n");
  ASSERT_EQ(r.status, 0) << r.err;
}

// Frames from the solve until the end window's credit, as this seeded run plays.
constexpr const char* SOLVE_AND_OPEN_END = "solve\nwait 2.4\n";

// Counts the hammers that are owned: 1 on a fresh install, 2 after one purchase or one store
// reward. Tests use it to show that nothing else was unlocked along the way.
int OwnedCount(const json& store) {
  int n = 0;
  for (const auto& item : store["items"]) n += item["owned"].get<bool>() ? 1 : 0;
  return n;
}

}  // namespace

TEST(EconomyScenario, AFreshInstallShowsThirtyCoinsAndTheFirstHammer) {
  ScratchDir dir;
  Launch r = Play(dir, "frames 2\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const json& d = r.dumps.at(0);
  EXPECT_EQ(d["money"], 30);
  EXPECT_EQ(d["money_label"], "30");
  EXPECT_EQ(d["level_caption"], "LEVEL 1");
  EXPECT_EQ(d["bombs"], 0);
  EXPECT_EQ(d["lamps"], 0);
  EXPECT_EQ(d["lamp_face"], "buy");       // 30 coins buy a lamp
  EXPECT_EQ(d["bomb_face"], "watch_ad");  // but not a bomb
  EXPECT_EQ(d["skip_button"], false);
  EXPECT_EQ(d["end_window"], nullptr);
  EXPECT_EQ(d["settings"], (json{{"vibro", true}, {"sfx", true}, {"language", "en"}}));
  EXPECT_EQ(d["store"]["price"], "100");
  // The 30 starting coins are short of the price of 100, so the buy button is off.
  EXPECT_EQ(d["store"]["buy_active"], false);
  // Item 0 is the hammer every install starts with. Together with the count of 1 below, this shows
  // that all the others are still locked.
  EXPECT_EQ(d["store"]["items"][0], (json{{"owned", true}, {"selected", true}}));
  EXPECT_EQ(OwnedCount(d["store"]), 1);
  EXPECT_NE(Log(dir).find("PlayerData::Prefs <NEW> (name: localplayer) (money: 30)"), std::string::npos);
}

// The first level solved untouched and without hints pays twice its 50 coins: the label
// climbs by whole steps, the wallet is credited once, on the frame after the last step,
// the gifts follow, and only then the continue button. A kill right after the credit
// keeps the coins.
TEST(EconomyScenario, TheFirstLevelPaysDoubleAfterTheCountUpAndAKillKeepsIt) {
  // Two installs are used. The first is dumped on every frame to find the one where the wallet is
  // credited; the second repeats the same script and is killed on that frame.
  ScratchDir probe;
  PassTheGuide(probe);
  std::string script = "frames 2\ntap start\nframes 2\n" + std::string(SOLVE_AND_OPEN_END);
  // Each dump comes before its frame, so dump i shows the game i frames after the end window's
  // wait. The kill script further down relies on this.
  for (int i = 0; i < 60; ++i) script += "dump\nframes 1\n";
  // The extra wait covers the gifts and the continue button, and its dump is the 61st, at index
  // 60.
  script += "wait 1.6\ndump\nquit\n";
  Launch r = Play(probe, script);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 61u);

  int creditAt = -1;
  int lastShown = -1;
  for (int i = 0; i < 60; ++i) {
    const json& d = r.dumps[static_cast<std::size_t>(i)];
    ASSERT_EQ(d["window"], "endgame") << i;
    const std::string label = d["end_window"]["money"];
    // The label carries a plus sign, so "+98" is read from its second character as 98.
    const int shown = std::stoi(label.substr(1));
    EXPECT_EQ(label[0], '+');
    EXPECT_GE(shown, lastShown) << "the label only climbs";
    EXPECT_EQ(shown % 2, 0) << "steps of 100 / 50 coins";
    EXPECT_EQ(d["end_window"]["continue"], false) << i;
    // Only the first frame with 130 coins is kept. Until then the wallet must stay at 30, however
    // far the label has climbed, so a credit paid out in steps would fail.
    if (d["money"] == 130 && creditAt < 0) creditAt = i;
    if (creditAt < 0) {
      EXPECT_EQ(d["money"], 30) << i;
    }
    lastShown = shown;
  }
  // The checks below look back two dumps, so the credit frame must be at least 2 for the index to
  // stay in range.
  ASSERT_GT(creditAt, 1) << "credited during the count-up";
  // Fifty steps of 2 reach +100 one frame before the exact amount is set and paid.
  EXPECT_EQ(r.dumps[static_cast<std::size_t>(creditAt)]["end_window"]["money"], "+100");
  EXPECT_EQ(r.dumps[static_cast<std::size_t>(creditAt - 1)]["end_window"]["money"], "+100");
  EXPECT_EQ(r.dumps[static_cast<std::size_t>(creditAt - 1)]["money"], 30);
  EXPECT_EQ(r.dumps[static_cast<std::size_t>(creditAt - 2)]["end_window"]["money"], "+98");
  const json& done = r.dumps[60];
  // The finished window shows 50 coins doubled to 100, one bomb, one lamp and the continue button,
  // which was off in every earlier dump.
  EXPECT_EQ(done["end_window"], (json{{"money", "+100"}, {"bombs", "+1"}, {"lamps", "+1"}, {"continue", true}}));
  EXPECT_EQ(done["money"], 130);
  EXPECT_EQ(done["money_label"], "130");
  EXPECT_EQ(done["bombs"], 1);
  EXPECT_EQ(done["lamps"], 1);

  // The same play on a fresh install, killed on the frame after the credit.
  ScratchDir dir;
  PassTheGuide(dir);
  std::string killScript = "frames 2\ntap start\nframes 2\n" + std::string(SOLVE_AND_OPEN_END);
  // Dump i came after i single frames, so running creditAt frames lands on the same credit frame:
  // if the credit was seen in dump 52, 52 frames are run.
  for (int i = 0; i < creditAt; ++i) killScript += "frames 1\n";
  killScript += "dump\nkill\n";
  Launch killed = Play(dir, killScript);
  ASSERT_EQ(killed.status, 0) << killed.err;
  // Confirms that the repeated run really had the coins when it was killed; otherwise the next
  // launch would prove nothing.
  ASSERT_EQ(killed.dumps.at(0)["money"], 130);
  Launch next = Play(dir, "frames 2\ndump\nquit\n");
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.dumps.at(0)["money"], 130);
  EXPECT_EQ(next.dumps.at(0)["money_label"], "130");
  // The gift bomb outlived the same kill, so it is stored no later than the frame of the credit.
  EXPECT_EQ(next.dumps.at(0)["bombs"], 1);
  EXPECT_NE(Log(dir).find("PlayerData::Prefs <LOAD> (name: localplayer) (money: 130)"), std::string::npos);
}

TEST(EconomyScenario, ThePurchaseDebitsThePriceUnlocksOneHammerAndSurvivesAKill) {
  ScratchDir dir;
  PassTheGuide(dir);
  // A fresh wallet cannot pay for a hammer, so the first level is solved first: 30 and 100 make
  // 130, enough for the price of 100. The wait of 4 seconds runs past the whole count-up.
  Launch earn = Play(dir, "frames 2\ntap start\nframes 2\n" + std::string(SOLVE_AND_OPEN_END) + "wait 4\ndump\nquit\n");
  ASSERT_EQ(earn.status, 0) << earn.err;
  ASSERT_EQ(earn.dumps.at(0)["money"], 130);

  // The three dumps show the store before the purchase, after it, and after a second tap that must
  // buy nothing. The second before the first dump lets the sheet finish sliding in.
  Launch buy = Play(dir, "frames 2\ntap store\nwait 1\ndump\ntap store-buy\ndump\ntap store-buy\ndump\nkill\n");
  ASSERT_EQ(buy.status, 0) << buy.err;
  ASSERT_EQ(buy.dumps.size(), 3u);
  const json& before = buy.dumps[0];
  EXPECT_EQ(before["window"], "store");
  EXPECT_EQ(before["store"]["price"], "100");
  EXPECT_EQ(before["store"]["buy_active"], true);
  const json& after = buy.dumps[1];
  // 130 less 100 leaves 30. The next price is 150, so the button goes off and the second tap
  // leaves both the coins and the owned count alone.
  EXPECT_EQ(after["money"], 30);
  EXPECT_EQ(OwnedCount(after["store"]), 2);
  EXPECT_EQ(after["store"]["price"], "150");
  EXPECT_EQ(after["store"]["buy_active"], false);
  EXPECT_EQ(after["store"]["items"][0]["selected"], true) << "a purchase does not change the skin";
  EXPECT_EQ(buy.dumps[2]["money"], 30) << "30 coins do not buy the next one";
  EXPECT_EQ(OwnedCount(buy.dumps[2]["store"]), 2);

  // The test does not assume which hammer is unlocked. It searches from 1 because item 0 is owned
  // from the start, and the owned count of 2 above means there is just one to find.
  int bought = -1;
  for (int i = 1; i < 6; ++i)
    if (after["store"]["items"][static_cast<std::size_t>(i)]["owned"] == true) bought = i;
  ASSERT_GT(bought, 0);

  // Killed right after: the hammer, the price position and the debit landed together.
  Launch next = Play(dir, "frames 2\ndump\nquit\n");
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.dumps.at(0)["money"], 30);
  EXPECT_EQ(next.dumps[0]["store"]["price"], "150");
  // The same hammer must be owned after the restart, not merely the same number of them.
  EXPECT_EQ(next.dumps[0]["store"]["items"][static_cast<std::size_t>(bought)]["owned"], true);
  EXPECT_EQ(OwnedCount(next.dumps[0]["store"]), 2);
}

TEST(EconomyScenario, TappingAnOwnedHammerSelectsIt) {
  ScratchDir dir;
  // The hammer comes from the store's reward ad, because the 30 coins of a fresh install cannot
  // buy one. The ad needs the network switched on for this launch.
  Launch reward = Play(dir, "ads fill\nframes 2\nwait 10\ntap store\nwait 1\ntap store-reward\nwait 10\ndump\nquit\n", true);
  ASSERT_EQ(reward.status, 0) << reward.err;
  int bought = -1;
  for (int i = 1; i < 6; ++i)
    if (reward.dumps.at(0)["store"]["items"][static_cast<std::size_t>(i)]["owned"] == true) bought = i;
  ASSERT_GT(bought, 0);
  Launch next = Play(dir, "frames 2\ntap store\nwait 1\ntap store-item #" + std::to_string(bought) + "\ndump\nquit\n");
  // Only this exact status and message skip the test; any other failure goes on to the assertion
  // below and is reported.
  if (next.status == 3 && next.err.find("tap store-item expects #INDEX") != std::string::npos)
    GTEST_SKIP() << "the driver's script reader takes '#' in 'tap store-item #I' for a comment: " << next.err;
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.dumps.at(0)["store"]["items"][static_cast<std::size_t>(bought)]["selected"], true);
  // Selection moves: the first hammer loses it when the other one is tapped, so two are never
  // selected together here.
  EXPECT_EQ(next.dumps[0]["store"]["items"][0]["selected"], false);
}

TEST(EconomyScenario, SettingsSwitchesSurviveARestartAndAKill) {
  ScratchDir dir;
  // The last tap on vibro comes after the window is closed and must hit nothing. If it did reach
  // the switch, vibro would be on again in the next launch.
  Launch first = Play(dir, "frames 2\ntap settings\ndump\ntap vibro\ndump\ntap settings-close\ndump\ntap vibro\nquit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(first.dumps.size(), 3u);
  EXPECT_EQ(first.dumps[0]["window"], "settings");
  EXPECT_EQ(first.dumps[1]["settings"], (json{{"vibro", false}, {"sfx", true}, {"language", "en"}}));
  EXPECT_EQ(first.dumps[2]["window"], nullptr);
  EXPECT_NE(Log(dir).find("driver: nothing to tap: vibro"), std::string::npos) << "the closed window's switch is not on screen";

  // The sound switch is followed at once by a kill, so its new value can only survive if the tap
  // itself stored it.
  Launch second = Play(dir, "frames 2\ndump\ntap settings\ntap sfx\nkill\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.dumps.at(0)["settings"], (json{{"vibro", false}, {"sfx", true}, {"language", "en"}}));
  Launch third = Play(dir, "frames 2\ndump\nquit\n");
  ASSERT_EQ(third.status, 0) << third.err;
  // Both switches are off now: vibro from the launch that quit normally, sound from the one that
  // was killed.
  EXPECT_EQ(third.dumps.at(0)["settings"], (json{{"vibro", false}, {"sfx", false}, {"language", "en"}}));
}

TEST(EconomyScenario, TheLanguageButtonChangesTheTextsAtOnce_AndTheChoiceIsKept) {
  ScratchDir dir;
  // The caption belongs to the play screen behind the window, so the dump shows that texts already
  // on screen change without a restart.
  Launch first = Play(dir, "frames 2\ntap settings\ntap language\ndump\ntap settings-close\nquit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.dumps.at(0)["settings"]["language"], "es");
  EXPECT_EQ(first.dumps[0]["level_caption"], "NIVEL 1");

  // The first dump is taken before the window is opened and shows the stored Spanish; the second
  // follows one more tap, which wraps round to English.
  Launch second = Play(dir, "frames 2\ndump\ntap settings\ntap language\ndump\nquit\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.dumps.at(0)["settings"]["language"], "es");
  EXPECT_EQ(second.dumps[0]["level_caption"], "NIVEL 1");
  EXPECT_EQ(second.dumps.at(1)["settings"]["language"], "en") << "the button steps through the languages and wraps";
  EXPECT_EQ(second.dumps[1]["level_caption"], "LEVEL 1");
}

TEST(EconomyScenario, TheLanguageOptionIsTheDefault_ThePlayersChoiceWins) {
  ScratchDir dir;
  // The option sets Spanish for an install with no stored choice. The tap after the dump then
  // steps from Spanish to English and stores that.
  Launch fresh = Play(dir, "frames 2\ndump\ntap settings\ntap language\nquit\n", false, {"--language", "es"});
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.dumps.at(0)["settings"]["language"], "es");
  Launch chosen = Play(dir, "frames 2\ndump\nquit\n", false, {"--language", "es"});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(chosen.dumps.at(0)["settings"]["language"], "en") << "the player picked English after the option's Spanish";

  // A language the content lacks ends the launch with status 1, and the message lists the ones
  // that can be chosen.
  Launch unknown = Play(dir, "quit\n", false, {"--language", "fr"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("quorble: --language: the content has no language 'fr' (it has en, es)"), std::string::npos)
      << unknown.err;
}

TEST(EconomyScenario, ThePrivacyLinkOpensTheConfiguredAddress) {
  ScratchDir dir;
  // The link is in the settings window, so the first tap finds nothing and only the second opens
  // the address. Both outcomes are read from the one log.
  Launch r = Play(dir, "frames 2\ntap privacy\ntap settings\ntap privacy\nquit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string log = Log(dir);
  EXPECT_NE(log.find("driver: nothing to tap: privacy"), std::string::npos);
  EXPECT_NE(log.find("[Browser] Open https://quorble.example.com/privacy"), std::string::npos) << log;
}

TEST(EconomyScenario, TheSkipButtonAppearsAfterTheFirstWrongWordAndItsAdSkipsTheLevel) {
  ScratchDir dir;
  PassTheGuide(dir);
  // This launch only reads the level's word. The next one plays the same level of the same install
  // with the same seed, so the word still holds there.
  Launch probe = Play(dir, "frames 2\ndump\nquit\n");
  ASSERT_EQ(probe.status, 0) << probe.err;
  const std::string word = probe.dumps.at(0)["word"];
  // Reversing the word gives an answer of the right length made of the same letters. A palindrome
  // would still be correct, which the check below rules out.
  const std::string wrong(word.rbegin(), word.rend());
  ASSERT_NE(wrong, word);

  Launch r = Play(dir,
                  "ads fill\nframes 2\ntap start\nframes 2\ndump\ntap skip\ntype " + wrong +
                      "\ndump\nwait 2.2\ndump\nwait 10\ntap skip\nwait 10\ndump\n",
                  true);
  ASSERT_EQ(r.status, 0) << r.err;
  // The dumps follow the button: before any answer, just after the wrong word is typed, once it
  // has been judged, and after the ad.
  ASSERT_EQ(r.dumps.size(), 4u);
  EXPECT_EQ(r.dumps[0]["skip_button"], false);
  EXPECT_EQ(r.dumps[1]["skip_button"], false) << "judging: not yet";
  EXPECT_EQ(r.dumps[2]["skip_button"], true);
  EXPECT_EQ(r.dumps[3]["window"], "endgame");
  // A skipped level pays 10 coins, taking 30 to 40, and not the 100 that solving it untouched
  // pays.
  EXPECT_EQ(r.dumps[3]["end_window"]["money"], "+10");
  EXPECT_EQ(r.dumps[3]["money"], 40);
  EXPECT_NE(Log(dir).find("driver: nothing to tap: skip"), std::string::npos);
}

TEST(EconomyScenario, BonusButtonsBuyUseAndEarnThroughAnAd) {
  ScratchDir dir;
  PassTheGuide(dir);
  Launch r = Play(dir,
                  "ads fill\nframes 2\ntap start\nframes 2\nwait 10\n"
                  "tap lamp\ndump\n"            // 30 coins: bought
                  "tap lamp\ndump\n"            // used
                  "tap lamp\ndump\n"            // spent for this level
                  "tap bomb\nwait 10\ndump\n",  // no coins: a rewarded ad gives one, used at once
                  true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 4u);
  // The lamp costs all 30 coins, and buying it does not use it: the face turns to a count of one.
  // The second tap spends it and freezes a letter.
  EXPECT_EQ(r.dumps[0]["money"], 0);
  EXPECT_EQ(r.dumps[0]["lamps"], 1);
  EXPECT_EQ(r.dumps[0]["lamp_face"], "count");
  EXPECT_EQ(r.dumps[1]["lamps"], 0);
  EXPECT_EQ(r.dumps[1]["lamp_face"], "used");
  EXPECT_EQ(r.dumps[1]["frozen"].size(), 1u) << "the lamp froze a letter";
  // The third tap changes nothing: the count does not fall below zero, and no coins are taken.
  EXPECT_EQ(r.dumps[2]["lamps"], 0);
  EXPECT_EQ(r.dumps[2]["money"], 0);
  // The bomb given by the ad is used as soon as it arrives, so the count is back at 0 and only the
  // face shows that there was one.
  EXPECT_EQ(r.dumps[3]["bomb_face"], "used");
  EXPECT_EQ(r.dumps[3]["bombs"], 0);
}

TEST(EconomyScenario, TheStoreRewardAdPaysAndUnlocksWithoutMovingThePrice) {
  ScratchDir dir;
  Launch r = Play(dir, "ads fill\nframes 2\nwait 10\ntap store\nwait 1\ntap store-reward\nwait 10\ndump\n", true);
  ASSERT_EQ(r.status, 0) << r.err;
  const json& d = r.dumps.at(0);
  // The ad adds 60 coins to the starting 30 and unlocks a hammer. The price stays at 100, whereas
  // a purchase moves it on to 150.
  EXPECT_EQ(d["money"], 90);
  EXPECT_EQ(OwnedCount(d["store"]), 2);
  EXPECT_EQ(d["store"]["price"], "100");
}

TEST(EconomyScenario, TapsDoNotReachTheKeysWhileTheStoreSlidesIn) {
  ScratchDir dir;
  PassTheGuide(dir);
  // Straight after the store's tap its sheet is still sliding in from below.
  Launch r = Play(dir, "frames 2\ntap start\nframes 2\ntap store\ntap key #0\ntap key #1\ndump\nquit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["window"], "store");
  // An underscore marks a place with no letter, so finding no other character means that neither
  // key tap was typed.
  EXPECT_EQ(r.dumps[0]["answer"].get<std::string>().find_first_not_of('_'), std::string::npos) << r.dumps[0]["answer"];
}
