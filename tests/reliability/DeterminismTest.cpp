// A seeded session is exactly repeatable: the same script with the same --seed on a
// fresh install gives the same dump lines byte for byte and the same analytics file,
// over two launches that touch nearly everything a player can (the guide, holds and
// drags, a wrong word, both hints, wins with their count-up, the store and a purchase,
// the settings, a rewarded skip, an interstitial once the start delay has passed).
// Another seed deals other keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reliability/GameProcess.h"
#include "tests/reliability/Script.h"

using nlohmann::json;
using namespace qb::test;

namespace {

// The first launch of an install: the guide starts on the first tap, then the player
// leaves. It is part of the session, so its analytics and saved state count too.
Script FirstLaunch() {
  Script s;
  s << "ads fill\nframes 2";
  s.Dump("menu of a fresh install");
  s << "tap start\nhold 30\ndrag 4 0 20";
  s.Dump("guide running");
  s << "quit";
  return s;
}

Script LongLaunch(const std::vector<std::string>& words) {
  Script s;
  s << "ads fill\nframes 2";
  s.Dump("menu");
  s << "tap settings\ntap vibro\ntap sfx";
  s.Dump("settings flipped");
  s << "tap settings-close\nwait 0.5";

  // Level 1, solved untouched: double pay, gifts.
  s << "tap start\nhold 40\ndrag 6 0 30\ndrag 0 4 20";
  s.Dump("level 1 struck");
  s << "solve\nwait 2.4";
  s.Dump("level 1 count-up");
  s << "wait 4";
  s.Dump("level 1 paid");
  s << "tap continue\nframes 2";
  s.Dump("level 2 menu");

  // The store from the menu: a purchase, then one that cannot be afforded.
  s << "tap store\nwait 1";
  s.Dump("store open");
  s << "tap store-buy";
  s.Dump("bought");
  s << "tap store-buy\ntap store-close\nwait 1";
  s.Dump("store closed");

  // Level 2: a wrong word, both hints, then the rest.
  s << "tap start\nhold 20\ntype " + WrongWord(words[1]);
  s.Dump("level 2 judging the wrong word");
  s << "wait 2.2";
  s.Dump("level 2 cleared");
  s << "tap lamp";
  s.Dump("level 2 lamp");
  s << "tap bomb\nwait 1";
  s.Dump("level 2 bomb");
  s << "solve\nwait 2.4\nwait 4";
  s.Dump("level 2 paid");
  s << "tap continue\nframes 2";

  // Level 3: a wrong word brings the skip button; its rewarded ad skips the level.
  s << "tap start\ndrag -5 2 40\ntype " + WrongWord(words[2]) + "\nwait 2.2";
  s.Dump("level 3 skip offered");
  s << "tap skip\nframes 2";
  s.Dump("level 3 rewarded ad");
  s << "wait 10";
  s.Dump("level 3 skipped");

  // Past the start delay, continue plays an interstitial before the next level.
  s << "wait 75\ntap continue\nframes 2";
  s.Dump("interstitial");
  s << "wait 10";
  s.Dump("level 4 menu");

  // Level 4 and 5, with the settings flipped back in between.
  s << "tap start\nhold 60\nsolve\nwait 2.4\nwait 4\ntap continue\nwait 10";
  s.Dump("level 5 menu");
  s << "tap settings\ntap vibro\ntap sfx\ntap settings-close\nwait 0.5\ntap start\nhold 25";
  s.Dump("level 5 struck");
  s << "type " + words[4].substr(0, 2) + "\ntap answer";
  s.Dump("level 5 one letter taken back");
  s << "solve\nwait 2.4\nwait 4";
  s.Dump("level 5 paid");
  s << "quit";
  return s;
}

struct Session {
  std::vector<GameResult> launches;
  std::string analytics;
  std::string log;
};

// Both launches on a fresh install in `dir`.
Session Play(const ScratchDir& scratch, const std::string& name, std::uint64_t seed, const std::vector<Script>& scripts) {
  Session s;
  const std::string data = scratch / (name + "-data");
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    GameLaunch l;
    l.script = scripts[i].Text();
    l.dataDir = data;
    l.seed = seed;
    l.network = true;
    l.workDir = scratch / (name + "-launch" + std::to_string(i));
    s.launches.push_back(RunGame(l));
  }
  s.analytics = ReadBytes(data + "/analytics.jsonl");
  s.log = ReadBytes(data + "/debug.log");
  return s;
}

}  // namespace

TEST(Determinism, TheSameSeedGivesTheSameDumpsAndAnalyticsAndAnotherSeedAnotherDeal) {
  const std::vector<std::string> words = LevelWords();
  ASSERT_GE(words.size(), 5u);
  const std::vector<Script> scripts{FirstLaunch(), LongLaunch(words)};

  ScratchDir scratch;
  Session a, b, other;
  // The three sessions share nothing, so they run side by side.
  std::thread ta([&] { a = Play(scratch, "a", 41, scripts); });
  std::thread tb([&] { b = Play(scratch, "b", 41, scripts); });
  std::thread tc([&] { other = Play(scratch, "c", 42, scripts); });
  ta.join();
  tb.join();
  tc.join();

  for (const Session* s : {&a, &b, &other})
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      ASSERT_TRUE(s->launches[i].ExitedWith(0)) << "launch " << i << ": " << s->launches[i].Describe();
      ASSERT_EQ(s->launches[i].dumpLines.size(), scripts[i].Labels().size()) << "launch " << i;
    }

  // The session did what it set out to do, so the comparison covers all of it.
  const std::vector<json>& d = a.launches[1].dumps;
  auto at = [&](const std::string& label) -> const json& {
    const auto& labels = scripts[1].Labels();
    return d.at(static_cast<std::size_t>(std::find(labels.begin(), labels.end(), label) - labels.begin()));
  };
  EXPECT_EQ(at("settings flipped")["settings"], (json{{"vibro", false}, {"sfx", false}, {"language", "en"}}));
  EXPECT_GT(at("level 1 struck")["strikes"]["count"].get<int>(), 0);
  EXPECT_EQ(at("level 1 paid")["end_window"]["money"], "+100");
  EXPECT_EQ(at("bought")["store"]["price"], "150");
  EXPECT_EQ(at("level 2 judging the wrong word")["answer"], WrongWord(words[1]));
  EXPECT_EQ(at("level 2 lamp")["frozen"].size(), 1u);
  EXPECT_EQ(at("level 2 bomb")["bomb_face"], "used");
  EXPECT_EQ(at("level 3 rewarded ad")["ad_on_screen"], "rewarded");
  EXPECT_EQ(at("level 3 skipped")["end_window"]["money"], "+10");
  EXPECT_EQ(at("interstitial")["ad_on_screen"], "interstitial");
  EXPECT_EQ(at("level 4 menu")["level_index"], 3);
  EXPECT_EQ(at("level 5 paid")["window"], "endgame");
  EXPECT_NE(a.analytics.find("\"interstitial\""), std::string::npos);

  for (std::size_t i = 0; i < scripts.size(); ++i)
    for (std::size_t k = 0; k < scripts[i].Labels().size(); ++k)
      EXPECT_EQ(a.launches[i].dumpLines[k], b.launches[i].dumpLines[k])
          << "launch " << i << ", dump " << k << " (" << scripts[i].Label(k) << ")";
  EXPECT_FALSE(a.analytics.empty());
  EXPECT_EQ(a.analytics, b.analytics) << "analytics.jsonl differs between two runs of one seed";
  EXPECT_EQ(a.log, b.log) << "debug.log differs between two runs of one seed";

  int dealsDiffering = 0;
  for (std::size_t i = 0; i < scripts.size(); ++i)
    for (std::size_t k = 0; k < scripts[i].Labels().size(); ++k)
      dealsDiffering += a.launches[i].dumps[k]["keys"] != other.launches[i].dumps[k]["keys"] ? 1 : 0;
  EXPECT_GT(dealsDiffering, 0) << "seed 42 dealt every keyboard as seed 41 did";
}
