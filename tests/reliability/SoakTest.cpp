// A long session: every level of the shipped list played twice over, so the list wraps,
// with wrong words, both hints, rewarded skips, the store and the settings, continues
// with their interstitials, ending with quit. The player looks at a dump before each
// move, as a person looks at the screen; no dump may show a state the game cannot be
// in, a tap on a window must not reach the keyboard under it, and the debug log may
// hold no line that reports a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/GameProcess.h"
#include "tests/reliability/Script.h"

using nlohmann::json;
using namespace qb::test;

namespace {

std::map<char, int> Letters(const std::string& s) {
  std::map<char, int> m;
  for (char c : s)
    if (c != '_') ++m[c];
  return m;
}

// True when every letter of `part` is also in `whole`, as many times.
bool Within(const std::map<char, int>& part, const std::map<char, int>& whole) {
  for (const auto& [c, n] : part) {
    auto it = whole.find(c);
    if (it == whole.end() || it->second < n) return false;
  }
  return true;
}

struct Rules {
  std::vector<std::string> words;
  std::vector<std::string> spanish;             // a probe's tap can reach the settings' language button
  std::map<std::string, std::string> captions;  // "LEVEL {n}" by language code: the soak's taps reach the language button
  int keyCount = 0;
  std::vector<std::string> prices;
};

// Every way a single dump can be wrong, as readable lines; empty when it is sound.
std::vector<std::string> Impossible(const json& d, const Rules& rules) {
  std::vector<std::string> out;
  auto fail = [&](const std::string& why) { out.push_back(why); };
  const int index = d["level_index"];
  if (index < 0 || index >= static_cast<int>(rules.words.size())) {
    fail("level index " + std::to_string(index) + " is outside the list");
    return out;
  }
  const std::string word = d["word"];
  const std::string answer = d["answer"];
  // A level keeps the word it was dealt in when the language changes under it.
  const std::size_t at = static_cast<std::size_t>(index);
  if (word != rules.words[at] && (at >= rules.spanish.size() || word != rules.spanish[at]))
    fail("the word " + word + " is not the word of level " + std::to_string(index));
  const std::string language = d["settings"].value("language", "en");
  std::string caption = rules.captions.count(language) ? rules.captions.at(language) : "?";
  if (const std::size_t n = caption.find("{n}"); n != std::string::npos) caption.replace(n, 3, std::to_string(index + 1));
  if (d["level_caption"] != caption) fail("the caption says " + d["level_caption"].dump() + " in " + language);
  if (answer.size() != word.size()) fail("the answer " + answer + " has another length than the word " + word);
  for (char c : answer)
    if (c != '_' && (c < 'A' || c > 'Z')) fail(std::string("the answer holds '") + c + "'");
  std::string frozenLetters, typedLetters = answer;
  for (const json& slot : d["frozen"]) {
    const int s = slot;
    if (s < 0 || s >= static_cast<int>(word.size()) || answer[static_cast<std::size_t>(s)] != word[static_cast<std::size_t>(s)])
      fail("frozen slot " + std::to_string(s) + " does not hold the word's letter");
    else
      typedLetters[static_cast<std::size_t>(s)] = '_';
  }

  std::string shown, hidden;
  for (const json& key : d["keys"]) (key["shown"].get<bool>() ? shown : hidden) += key["letter"].get<std::string>();
  if (static_cast<int>(d["keys"].size()) != rules.keyCount)
    fail("the keyboard has " + std::to_string(d["keys"].size()) + " keys");
  if (!Within(Letters(answer), Letters(hidden))) fail("the answer " + answer + " holds a letter no hidden key gave");
  // The letters still to find are on the keyboard, or typed and coming back.
  std::string needed;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (answer[i] != word[i] || typedLetters[i] != '_') needed += word[i];
  if (!Within(Letters(needed), Letters(shown + typedLetters))) fail("the keys left cannot spell " + word);

  for (const char* count : {"money", "bombs", "lamps"})
    if (d[count].get<int>() < 0) fail(std::string(count) + " is negative");
  const bool windowOpen = !d["window"].is_null();
  const bool endWindow = d["window"] == "endgame";
  if (endWindow != !d["end_window"].is_null()) fail("the end window's labels and the open window disagree");
  const bool countingUp = endWindow && d["end_window"]["continue"] == false;
  if (!countingUp && d["money_label"] != std::to_string(d["money"].get<int>()))
    fail("the money label says " + d["money_label"].dump() + " for " + std::to_string(d["money"].get<int>()) + " coins");
  if (d["menu"] == true && d["letters_ui"] == true) fail("the menu and the keyboard are both shown");
  if (endWindow && d["letters_ui"] == true) fail("the keyboard is shown under the end window");
  if (d["locked"] == true && answer.find('_') != std::string::npos) fail("judging an answer that is not full");
  if (d["tutorial"]["active"] == true) fail("the first-level guide runs for a returning player");
  (void)windowOpen;

  int owned = 0, selected = 0;
  for (const json& item : d["store"]["items"]) {
    owned += item["owned"].get<bool>() ? 1 : 0;
    selected += item["selected"].get<bool>() ? 1 : 0;
    if (item["selected"] == true && item["owned"] == false) fail("a hammer that is not owned is selected");
  }
  if (owned < 1) fail("no hammer is owned");
  if (selected != 1) fail(std::to_string(selected) + " hammers are selected");
  if (std::find(rules.prices.begin(), rules.prices.end(), d["store"]["price"]) == rules.prices.end())
    fail("the store asks " + d["store"]["price"].dump() + ", not a price of its list");
  return out;
}

// Plays through a LiveGame, checking every dump it looks at.
class Player {
 public:
  Player(LiveGame& game, const Rules& rules) : _game(game), _rules(rules) {}

  json Look(const std::string& label) {
    json d = _game.Dump();
    if (d.is_null() || d.is_discarded()) {
      ADD_FAILURE() << label << ": the game stopped answering";
      return json::object();
    }
    const double t = d["time"];
    if (t < _lastTime) ADD_FAILURE() << label << ": time went back";
    _lastTime = t;
    for (const std::string& why : Impossible(d, _rules)) ADD_FAILURE() << label << " (frame " << d["frame"] << "): " << why;
    _last = d;
    return d;
  }
  void Do(const std::string& commands) { _game.Send(commands); }
  bool Alive() const { return _game.Alive(); }

  // Looks every half second until `done`; false when it never came.
  bool WaitFor(const std::string& label, const std::function<bool(const json&)>& done, int looks = 40) {
    for (int i = 0; i < looks && _game.Alive(); ++i) {
      if (done(Look(label))) return true;
      Do("wait 0.5");
    }
    ADD_FAILURE() << label << ": not reached; last dump " << _last.dump().substr(0, 600);
    return false;
  }

  // A tap while `window` is over the play view: nothing beneath it may change.
  void Probe(const std::string& label, const std::string& tap) {
    const json before = Look(label + ": before the tap");
    EXPECT_NE(before["window"], nullptr) << label;
    Do(tap);
    WaitFor(label + ": an ad the tap opened", [](const json& d) { return d["ad_on_screen"].is_null(); });
    const json after = _last;
    EXPECT_EQ(after["answer"], before["answer"]) << label << ": the tap reached the keyboard";
    EXPECT_EQ(after["menu"], before["menu"]) << label << ": the tap reached the play view";
    EXPECT_EQ(after["level_index"], before["level_index"]) << label;
  }

  // Plays on until the end window has paid out and offers its continue button.
  bool EndTheLevel(const std::string& label) {
    for (int i = 0; i < 60 && _game.Alive(); ++i) {
      const json d = Look(label);
      if (d["window"] == "endgame") {
        const bool paid = WaitFor(label + ": counting up", [](const json& e) { return e["end_window"]["continue"] == true; });
        if (paid && _last["end_window"]["money"] == "+10") ++skips;
        return paid;
      }
      if (!d["ad_on_screen"].is_null())
        Do("wait 1");
      else if (d["window"] == "store")
        Do("tap store-close\nwait 1");
      else if (d["window"] == "settings")
        Do("tap settings-close\nwait 0.5");
      else if (d["window"] == "stats")  // a probe's tap on the settings card can open it
        Do("tap stats-close\nwait 0.5");
      else if (d["menu"] == true)
        Do("tap start");
      else if (d["locked"] == true)
        Do("wait 0.5");
      else
        Do("solve\nframes 2");
    }
    ADD_FAILURE() << label << ": the level never ended";
    return false;
  }

  // Continue, and any interstitial, up to the next level's menu.
  bool Continue(const std::string& label) {
    Do("tap continue\nframes 2");
    if (Look(label)["ad_on_screen"] == "interstitial") ++interstitials;
    return WaitFor(label,
                   [](const json& d) { return d["menu"] == true && d["window"].is_null() && d["ad_on_screen"].is_null(); });
  }

  int skips = 0, interstitials = 0;

 private:
  LiveGame& _game;
  const Rules& _rules;
  json _last = json::object();
  double _lastTime = -1;
};

}  // namespace

TEST(Soak, EveryLevelTwiceOverWithHintsSkipsAndWindowsShowsNoImpossibleState) {
  Rules rules;
  rules.words = LevelWords();
  rules.spanish = SpanishLevelWords();
  for (const char* code : {"en", "es"})
    rules.captions[code] = json::parse(ReadBytes(SHIPPED_CONTENT + "/languages/" + code + "/strings.json"))["hud.level"];
  ASSERT_GE(rules.words.size(), 2u);
  rules.keyCount = json::parse(ReadBytes(SHIPPED_CONTENT + "/tuning.json"))["level"]["keyCount"];
  const json store = json::parse(ReadBytes(SHIPPED_CONTENT + "/store.json"));
  for (const json& item : store["items"]) rules.prices.push_back(std::to_string(item["price"].get<int>()));

  ScratchDir scratch;
  const std::string data = scratch / "data";
  GameLaunch first;
  first.script = "frames 2\ntap start\nframes 2\nquit\n";
  first.dataDir = data;
  first.network = true;
  first.workDir = scratch / "first";
  GameResult firstRun = RunGame(first);
  ASSERT_TRUE(firstRun.ExitedWith(0)) << firstRun.Describe();

  GameLaunch launch;
  launch.dataDir = data;
  launch.network = true;
  launch.workDir = scratch / "soak";
  LiveGame game(launch);
  ASSERT_TRUE(game.Alive());
  Player p(game, rules);
  p.Do("ads fill\nframes 2");

  const std::size_t n = rules.words.size();
  std::size_t wraps = 0, skipsTried = 0;
  for (std::size_t k = 0; k < 2 * n && p.Alive(); ++k) {
    const std::string at = "level " + std::to_string(k + 1) + " (" + rules.words[k % n] + ")";
    const json menu = p.Look(at + ": menu");
    // The word as dealt, in the language being played.
    const std::string word = menu.value("word", rules.words[k % n]);
    ASSERT_EQ(menu["level_index"], static_cast<int>(k % n)) << at;
    ASSERT_EQ(menu["menu"], true) << at;
    wraps += k > 0 && k % n == 0 ? 1 : 0;
    switch (k % 5) {
      case 0:
        // The hammer and the view keep where a drag left them from level to level, so
        // every drag here is taken back by the next.
        p.Do("tap start\nhold 40\ndrag 2 0 20\ndrag -2 0 20");
        // A gentle brush may need more strikes than these to bring a vertex all the way
        // back, so what is checked is that they landed.
        EXPECT_GT(p.Look(at + ": struck")["strikes"]["count"].get<int>(), 0) << at;
        break;
      case 1:
        p.Do("tap start\ndrag -1 3 40\ndrag 1 -3 40\ntype " + WrongWord(word));
        EXPECT_EQ(p.Look(at + ": judging a wrong word")["locked"], true) << at;
        p.Do("wait 2.2");
        EXPECT_EQ(p.Look(at + ": cleared")["skip_button"], true) << at;
        p.Do("tap settings\nwait 0.5");
        p.Probe(at + ": the settings over the level", "tap key " + word.substr(0, 1));
        // Where that key stands under the card, the card has its STATS button: the stats
        // card may be open in place of settings.
        p.Do(p.Look(at + ": after the probe")["window"] == "stats" ? "tap stats-close\nwait 0.5"
                                                                   : "tap settings-close\nwait 0.5");
        break;
      case 2:
        p.Do("tap start\nhold 20\ntap lamp");
        p.WaitFor(at + ": lamp", [](const json& d) { return d["ad_on_screen"].is_null(); });
        p.Do("tap bomb");
        p.WaitFor(at + ": bomb", [](const json& d) { return d["ad_on_screen"].is_null(); });
        break;
      case 3:
        ++skipsTried;
        p.Do("tap start\ntype " + WrongWord(word) + "\nwait 2.2");
        EXPECT_EQ(p.Look(at + ": skip offered")["skip_button"], true) << at;
        p.Do("tap skip");
        p.WaitFor(at + ": skipping", [](const json& d) { return d["window"] == "endgame"; });
        break;
      default:
        p.Do("tap settings\ntap vibro\ntap sfx");
        p.Look(at + ": settings flipped");
        p.Do("tap settings-close\nwait 0.5\ntap store\nwait 1");
        p.Probe(at + ": the store over the menu", "tap start");
        p.Do("tap store-buy\ntap store-item #0\ntap store-close\nwait 1\ntap start\ntype " + word.substr(0, 1) + "\ntap answer");
        p.Look(at + ": a letter taken back");
        // Once the store has slid in over the level (it moves until then, its close button too).
        p.Do("tap store\nwait 1");
        p.Probe(at + ": the store over the level", "tap key " + word.substr(0, 1));
        p.Do("tap store-close\nwait 1");
    }
    if (!p.EndTheLevel(at)) break;
    if (!p.Continue(at + ": continued")) break;
  }
  const json last = p.Look("after the last level");
  EXPECT_EQ(last["level_index"], 0) << "twice round the list";
  EXPECT_EQ(wraps, 1u);
  EXPECT_EQ(p.skips, static_cast<int>(skipsTried)) << "every skip paid its fixed reward";
  EXPECT_GT(p.interstitials, 0) << "the session ran past the interstitial delay";

  const GameResult r = game.Finish("quit");
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(r.err, "");
  // The commands the player sent replay the session: quorble --headless --seed 7 --script FILE.
  if (HasFailure()) {
    const std::string replay = ::testing::TempDir() + "quorble-soak-script.txt";
    WriteBytes(replay, game.Sent());
    std::cerr << "the soak's script, to replay it after its first launch: " << replay << "\n";
  }

  // The debug log: no line reports a fault.
  std::istringstream lines(ReadBytes(data + "/debug.log"));
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* bad :
         {"error", "fail", "cannot", "null", "invalid", "exception", "nothing to tap", "not a ", "missing", "assert"})
      EXPECT_EQ(lower.find(bad), std::string::npos) << "debug.log: " << line;
  }
}
