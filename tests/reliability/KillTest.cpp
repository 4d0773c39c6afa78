// A kill at any moment leaves an install that starts cleanly and whose saved state is
// the state of the frame before the kill: the wallet, the bonus counts, the hammers
// owned, the store's price position and the settings. One seeded session (two levels
// won with their count-ups, a purchase, bonuses used and bought, a wrong word, settings
// flips) is played once whole, dumping after every step, and every coin it gains or
// spends is accounted for; then it is played again cut short by a kill after many of
// those steps, each on its own copy of the install, and the next launch is checked.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/SqlitePrefs.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/Script.h"

using nlohmann::json;
using namespace qb::test;

namespace {

namespace fs = std::filesystem;

struct Step {
  std::string commands;
  std::string label;
  bool kill = true;  // a kill is tried right after this step
};

struct Economy {
  std::string bombKey, lampKey, priceIndexKey;
  int bombPrice = 0, lampPrice = 0;
  std::vector<int> prices;  // the store's price list, cheapest first
};

Economy ShippedEconomy() {
  const json tuning = json::parse(ReadBytes(SHIPPED_CONTENT + "/tuning.json"))["economy"];
  Economy e;
  e.bombKey = tuning["bomb"]["name"].get<std::string>() + "_spell";
  e.lampKey = tuning["lamp"]["name"].get<std::string>() + "_spell";
  e.bombPrice = tuning["bomb"]["price"];
  e.lampPrice = tuning["lamp"]["price"];
  e.priceIndexKey = tuning["storeName"].get<std::string>() + "_priceIndex";
  const json store = json::parse(ReadBytes(SHIPPED_CONTENT + "/store.json"));
  for (const json& item : store["items"]) e.prices.push_back(item["price"]);
  std::sort(e.prices.begin(), e.prices.end());
  return e;
}

std::vector<bool> Owned(const json& dump) {
  std::vector<bool> owned;
  for (const json& item : dump["store"]["items"]) owned.push_back(item["owned"].get<bool>());
  return owned;
}

int OwnedCount(const json& dump) {
  int n = 0;
  for (bool o : Owned(dump)) n += o ? 1 : 0;
  return n;
}

int Coins(const json& label) { return std::stoi(label.get<std::string>().substr(1)); }

// The session, one step per possible kill. The count-ups and the win sequences are
// single frames so that a kill can land on any of them.
std::vector<Step> Session(const std::vector<std::string>& words) {
  std::vector<Step> s;
  auto add = [&](const std::string& c, const std::string& l, bool kill = true) { s.push_back({c, l, kill}); };
  // The count-ups frame by frame; a kill lands mid-way, and on the frames around the
  // credit, which the whole run finds (below).
  auto countUp = [&](int n, const std::string& level) {
    for (int i = 1; i <= n; ++i) add("frames 1", level + ": count-up +" + std::to_string(i), i == 20);
  };
  add("frames 2", "menu");
  add("tap settings\ntap vibro", "vibration switched off");
  add("tap settings-close\nwait 0.5", "settings closed", false);
  add("tap start", "level 1: playing");
  add("hold 30", "level 1: struck");
  for (std::size_t i = 0; i + 1 < words[0].size(); ++i) add(std::string("tap key ") + words[0][i], "level 1: typing", false);
  add(std::string("tap key ") + words[0].back(), "level 1: judging the word");
  add("wait 2.3", "level 1: win sequence");
  countUp(75, "level 1");
  add("wait 2", "level 1: continue offered", false);
  add("tap continue\nframes 2", "level 2: menu");
  add("tap store\nwait 1", "store open", false);
  add("tap store-buy", "bought a hammer");
  add("tap store-buy", "too poor for the next", false);
  add("tap store-close\nwait 1", "store closed", false);
  add("tap start", "level 2: playing", false);
  add("type " + WrongWord(words[1]), "level 2: judging a wrong word");
  add("frames 60", "level 2: losing");
  add("wait 1.5", "level 2: cleared", false);
  add("tap lamp", "level 2: gift lamp used");
  add("tap bomb", "level 2: gift bomb used", false);
  add("solve", "level 2: judging the right word", false);
  add("wait 2.3", "level 2: win sequence", false);
  countUp(75, "level 2");
  add("wait 2", "level 2: continue offered", false);
  add("tap continue\nframes 2", "level 3: menu", false);
  add("tap settings\ntap sfx\ntap vibro", "sound off, vibration on");
  add("tap settings-close\nwait 0.5\ntap start", "level 3: playing", false);
  add("tap lamp", "level 3: lamp bought");
  add("tap lamp", "level 3: lamp used", false);
  add("tap bomb", "level 3: bomb bought");
  return s;
}

std::string ScriptOf(const std::vector<Step>& steps, std::size_t upTo, const std::string& end) {
  std::string text;
  for (std::size_t i = 0; i <= upTo && i < steps.size(); ++i) text += steps[i].commands + "\ndump\n";
  return text + end + "\n";
}

// Why each coin came or went, step by step; an empty string when every change is one a
// player could cause. `balances[i]` is the wallet the ledger expects after step i.
std::string Ledger(const std::vector<json>& d, const std::vector<Step>& steps, const Economy& e, std::vector<int>& balances) {
  int balance = d[0]["money"];
  bool creditedThisWindow = false;
  balances.assign(1, balance);
  for (std::size_t i = 1; i < d.size(); ++i) {
    const json& a = d[i - 1];
    const json& b = d[i];
    if (b["window"] != "endgame") creditedThisWindow = false;
    const int delta = b["money"].get<int>() - a["money"].get<int>();
    std::string why;
    if (delta > 0 && b["window"] == "endgame" && !creditedThisWindow && delta == Coins(b["end_window"]["money"])) {
      creditedThisWindow = true;
      why = "credit";
    } else if (delta < 0 && OwnedCount(b) == OwnedCount(a) + 1 && -delta == std::stoi(a["store"]["price"].get<std::string>())) {
      why = "purchase";
    } else if (delta < 0 && -delta == e.lampPrice && b["lamps"] == a["lamps"].get<int>() + 1) {
      why = "lamp";
    } else if (delta < 0 && -delta == e.bombPrice && b["bombs"].get<int>() >= a["bombs"].get<int>()) {
      why = "bomb";  // a bought bomb may be used in the same tap
    } else if (delta != 0) {
      return "step " + std::to_string(i) + " (" + steps[i].label + "): the wallet moved by " + std::to_string(delta) +
             " with no credit, purchase or bonus to explain it";
    }
    if (why != "purchase" && OwnedCount(b) != OwnedCount(a))
      return "step " + std::to_string(i) + " (" + steps[i].label + "): a hammer was unlocked without a purchase";
    balance += delta;
    balances.push_back(balance);
  }
  return "";
}

}  // namespace

TEST(KillAtAnyMoment, TheNextLaunchStartsCleanlyWithTheSavedStateOfTheLastFrame) {
  const std::vector<std::string> words = LevelWords();
  ASSERT_GE(words.size(), 3u);
  const Economy economy = ShippedEconomy();
  const std::vector<Step> steps = Session(words);
  ScratchDir scratch;

  // A returning player's install: the first-level guide has been seen.
  const std::string install = scratch / "install";
  {
    GameLaunch first;
    first.script = "frames 2\ntap start\nframes 2\nquit\n";
    first.dataDir = install;
    first.workDir = scratch / "first";
    GameResult r = RunGame(first);
    ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  }
  auto copyInstall = [&](const std::string& to) {
    fs::create_directories(to);
    fs::copy(install, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  };

  // The whole session once, dumping after every step.
  const std::string refData = scratch / "reference-data";
  copyInstall(refData);
  GameLaunch whole;
  whole.script = ScriptOf(steps, steps.size(), "quit");
  whole.dataDir = refData;
  whole.workDir = scratch / "reference";
  const GameResult ref = RunGame(whole);
  ASSERT_TRUE(ref.ExitedWith(0)) << ref.Describe();
  ASSERT_EQ(ref.dumps.size(), steps.size());
  const std::vector<json>& d = ref.dumps;

  std::vector<int> balances;
  const std::string unexplained = Ledger(d, steps, economy, balances);
  ASSERT_EQ(unexplained, "");

  // The session reached the moments the kills are aimed at.
  std::vector<std::size_t> credits, purchases, bonusBuys;
  for (std::size_t i = 1; i < d.size(); ++i) {
    const int delta = d[i]["money"].get<int>() - d[i - 1]["money"].get<int>();
    if (delta > 0) credits.push_back(i);
    if (delta < 0 && OwnedCount(d[i]) > OwnedCount(d[i - 1])) purchases.push_back(i);
    if (delta < 0 && OwnedCount(d[i]) == OwnedCount(d[i - 1])) bonusBuys.push_back(i);
  }
  ASSERT_EQ(credits.size(), 2u) << "two levels won";
  ASSERT_EQ(purchases.size(), 1u);
  ASSERT_EQ(bonusBuys.size(), 2u) << "a lamp and a bomb bought";
  EXPECT_EQ(d.back()["money"], balances.back());

  // Where to kill: the marked steps, the frames just before and after each credit, and
  // every purchase.
  std::set<std::size_t> kills;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].kill) kills.insert(i);
  for (std::size_t c : credits)
    for (std::size_t k = c - 1; k <= c + 1 && k < steps.size(); ++k) kills.insert(k);
  for (std::size_t i : purchases) kills.insert(i);
  for (std::size_t i : bonusBuys) kills.insert(i);

  std::vector<std::size_t> at(kills.begin(), kills.end());
  std::string frames;
  for (std::size_t i : at) frames += " " + std::to_string(d[i]["frame"].get<int>());
  RecordProperty("kill_frames", frames);
  std::vector<GameLaunch> killed, next;
  for (std::size_t i : at) {
    const std::string name = "kill" + std::to_string(i);
    GameLaunch k;
    k.script = ScriptOf(steps, i, "kill");
    k.dataDir = scratch / (name + "-data");
    k.workDir = scratch / name;
    copyInstall(k.dataDir);
    killed.push_back(k);
    GameLaunch n;
    n.script = "frames 2\ndump\nquit\n";
    n.dataDir = k.dataDir;
    n.workDir = scratch / (name + "-next");
    next.push_back(n);
  }
  const std::vector<GameResult> killedRuns = RunGames(killed);
  // The store as the kill left it, read before the next launch touches it.
  for (const GameLaunch& k : killed) fs::copy(k.dataDir, k.dataDir + "-as-killed", fs::copy_options::recursive);
  const std::vector<GameResult> nextRuns = RunGames(next);

  for (std::size_t k = 0; k < at.size(); ++k) {
    const std::size_t i = at[k];
    const json& before = d[i];
    SCOPED_TRACE("killed after step " + std::to_string(i) + " (" + steps[i].label + "), frame " +
                 std::to_string(before["frame"].get<int>()));
    const GameResult& kr = killedRuns[k];
    ASSERT_TRUE(kr.ExitedWith(0)) << kr.Describe();
    ASSERT_EQ(kr.dumpLines.size(), i + 1);
    EXPECT_EQ(kr.dumpLines.back(), ref.dumpLines[i]) << "the cut session played as the whole one did";

    // The file itself: opened as the game opens it, with nothing moved aside.
    {
      auto store = qb::SqlitePrefs::Open(killed[k].dataDir + "-as-killed/prefs.db");
      ASSERT_TRUE(store) << store.Error();
      EXPECT_EQ(store->notice, "");
      qb::PlayerPrefs& p = *store->prefs;
      const std::vector<bool> owned = Owned(before);
      int ownedCount = 0;
      for (std::size_t item = 0; item < owned.size(); ++item) {
        EXPECT_EQ(p.GetInt("BaseStoreDataItem" + std::to_string(item), 0) == 1, owned[item]) << "item " << item;
        ownedCount += owned[item] ? 1 : 0;
      }
      const int priceIndex = p.GetInt(economy.priceIndexKey, 0);
      EXPECT_EQ(priceIndex, ownedCount - 1) << "every hammer beyond the first was bought";
      EXPECT_GE(p.GetInt("PlayerMoney", -1), 0);
      EXPECT_EQ(p.GetInt("PlayerMoney", -1), balances[i]) << "start + credits - debits";
      EXPECT_EQ(p.GetInt(economy.bombKey, 0), before["bombs"]);
      EXPECT_EQ(p.GetInt(economy.lampKey, 0), before["lamps"]);
      EXPECT_GE(p.GetInt(economy.bombKey, 0), 0);
      EXPECT_GE(p.GetInt(economy.lampKey, 0), 0);
      EXPECT_EQ(p.GetInt("SettingsVibro", 1) == 1, before["settings"]["vibro"].get<bool>());
      EXPECT_EQ(p.GetInt("SettingsSfx", 1) == 1, before["settings"]["sfx"].get<bool>());
    }

    const GameResult& nr = nextRuns[k];
    ASSERT_TRUE(nr.ExitedWith(0)) << nr.Describe();
    EXPECT_EQ(nr.err, "") << "a clean start says nothing";
    ASSERT_EQ(nr.dumps.size(), 1u);
    const json& after = nr.dumps[0];
    EXPECT_EQ(after["money"], balances[i]);
    EXPECT_EQ(after["money_label"], std::to_string(balances[i]));
    EXPECT_EQ(after["bombs"], before["bombs"]);
    EXPECT_EQ(after["lamps"], before["lamps"]);
    EXPECT_EQ(Owned(after), Owned(before));
    const int ownedCount = OwnedCount(after);
    ASSERT_GE(ownedCount, 1);
    ASSERT_LE(static_cast<std::size_t>(ownedCount), economy.prices.size());
    EXPECT_EQ(after["store"]["price"], std::to_string(economy.prices[static_cast<std::size_t>(ownedCount - 1)]));
    EXPECT_EQ(after["settings"], before["settings"]);
    EXPECT_EQ(after["level_index"], 0) << "every launch begins at the first level";
    EXPECT_EQ(after["window"], nullptr);
    EXPECT_EQ(after["menu"], true);
  }
}
