// What the content loaders say about a file they refuse: every loader refuses an unknown
// key the same way, naming the known key it was most likely meant to be, and whatever
// the file holds (keys, strings, bytes the parser stopped at) prints as one escaped line.
#include <gtest/gtest.h>

#include <string>

#include "scene/GameContent.h"
#include "scene/content/ContentText.h"
#include "tests/scene/ContentProblem.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using namespace qb::json_fields;
using qb::test::ScratchDir;
using qb::test::WriteBytes;

namespace {

// One line a terminal prints as it is: no control byte, no byte that is not UTF-8.
bool PrintsAsOneLine(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F || c == 0xFF) return false;
  return true;
}

}  // namespace

TEST(ContentText, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"money", "money"},
      {"two\nlines", "two\\nlines"},
      {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {"tab\there\r", "tab\\there\\r"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // letters and signs stay as they are
      {"bad\xff\xc3", "bad\\xff\\xc3"},                          // not UTF-8, or cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                                // an overlong '/'
      {"\xc2\x9b"
       "31m",
       "\\u{009b}31m"},  // the one-byte terminal escape, as UTF-8
      {"abc\xe2\x80\xae"
       "fed",
       "abc\\u{202e}fed"},  // turns the rest of the line around
      {"zero\xe2\x80\x8bwidth", "zero\\u{200b}width"},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.text), c.shown) << c.shown;
}

TEST(ContentText, LongTextIsCutAtACharacterAndSaysHowLongItWas) {
  EXPECT_EQ(Escaped(std::string(1000, 'a'), 8), "aaaaaaaa... (1000 bytes in all)");
  EXPECT_EQ(Escaped(std::string(8, 'a'), 8), "aaaaaaaa") << "exactly the limit is not cut";
  // The euro sign's three bytes straddle the limit: the whole sign is kept, not half of it.
  EXPECT_EQ(Escaped("aaaaaaa\xe2\x82\xac"
                    "bbbb",
                    8),
            "aaaaaaa\xe2\x82\xac... (14 bytes in all)");
  EXPECT_LT(Escaped(std::string(20'000'000, '\n')).size(), 200u) << "a huge key prints short";
}

TEST(ContentText, NearestKeyIsASlipAwayOrNone) {
  struct Case {
    const char* key;
    std::vector<std::string_view> known;
    const char* nearest;  // nullptr: no suggestion
  };
  const Case cases[] = {
      {"mony", {"word", "money", "model"}, "money"},
      {"levl", {"level", "hammer", "economy", "ui", "ads"}, "level"},
      {"brushSise", {"brushSize", "brushPower"}, "brushSize"},
      {"wrod", {"word", "money", "model"}, "word"},    // two letters swapped
      {"Money", {"word", "money", "model"}, "money"},  // case only
      {"modle", {"money", "model"}, "model"},
      {"colour", {"color", "tuning"}, "color"},
      {"xyz", {"word", "money", "model"}, nullptr},
      {"max", {"min"}, nullptr},   // as far from it as from anything
      {"u", {"ui", "ads"}, "ui"},  // one letter dropped
      {"x", {"ui", "ads"}, nullptr},
      {"", {"a"}, nullptr},
  };
  for (const Case& c : cases) {
    auto near = NearestKey(c.key, c.known);
    if (c.nearest) {
      ASSERT_TRUE(near) << c.key;
      EXPECT_EQ(*near, c.nearest) << c.key;
    } else {
      EXPECT_FALSE(near) << c.key << " -> " << *near;
    }
  }
  EXPECT_EQ(KeyDistance("brushSise", "brushSize"), 1u);
  EXPECT_EQ(KeyDistance("ab", "ba"), 1u);
  EXPECT_EQ(KeyDistance("kitten", "sitting"), 3u);
}

// Every loader, one file each: a misspelt key is refused with the key it was meant to be;
// a key nothing is close to lists what the place reads; keys and values print escaped.
struct Refusal {
  const char* name;
  const char* file;
  std::string text;
  std::string message;       // after "<folder>/<file>: "
  bool openingOnly = false;  // the message goes on with folders of this machine
};

class ContentRefusal : public ::testing::TestWithParam<Refusal> {
 protected:
  // The level list names the shipped models; they are read once for every case.
  static void SetUpTestSuite() {
    auto problem = ProblemOf(LoadModelContent(std::string(QB_SOURCE_DIR) + "/content", _withModels));
    ASSERT_FALSE(problem) << *problem;
  }
  static inline GameContent _withModels;
};

TEST_P(ContentRefusal, NamesTheFileThePlaceAndTheKeyItWasMeantToBe) {
  const Refusal& r = GetParam();
  GameContent c = _withModels;
  ScratchDir dir;
  WriteBytes(dir / r.file, r.text);
  const std::string file = r.file;
  auto problem = file == "levels.json"   ? ProblemOf(LoadLevelContent(dir.Path(), c))
                 : file == "tuning.json" ? ProblemOf(LoadTuningContent(dir.Path(), c))
                 : file == "store.json"  ? ProblemOf(LoadStoreContent(dir.Path(), c))
                                         : ProblemOf(LoadSoundContent(dir.Path(), c));
  ASSERT_TRUE(problem) << r.name;
  const std::string expected = dir / r.file + ": " + r.message;
  EXPECT_EQ(r.openingOnly ? problem->substr(0, expected.size()) : *problem, expected);
  EXPECT_TRUE(PrintsAsOneLine(*problem)) << *problem;
}

const std::string LEVEL = R"({"word": "cup", "model": "cup"})";

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRefusal,
    ::testing::Values(
        Refusal{"LevelKey", "levels.json", "[" + LEVEL + ", " + LEVEL + R"(, {"word": "cup", "mony": 60, "model": "cup"}])",
                "level 3 (index 2): unknown key 'mony', did you mean 'money'?"},
        Refusal{"LevelTuningKey", "levels.json", R"([{"word": "cup", "model": "cup", "tuning": {"brushSise": 0.4}}])",
                "level 1 (index 0): tuning: unknown key 'brushSise', did you mean 'brushSize'?"},
        Refusal{"LevelDevianceKey", "levels.json", R"([{"word": "cup", "model": "cup", "tuning": {"deviance": {"mni": 0}}}])",
                "level 1 (index 0): tuning.deviance: unknown key 'mni', did you mean 'min'?"},
        Refusal{"LevelFalloffKey", "levels.json",
                R"([{"word": "cup", "model": "cup", "tuning": {"falloff": [{"time": 0, "valeu": 0}]}}])",
                "level 1 (index 0): tuning.falloff[0]: unknown key 'valeu', did you mean 'value'?"},
        // A key that holds quotes cannot make the message offer a hint of its own.
        Refusal{"LevelKeyWithQuotes", "levels.json", R"([{"word": "cup", "model": "cup", "xyz', did you mean 'money": 1}])",
                R"(level 1 (index 0): unknown key 'xyz\', did you mean \'money' (expected one of:)", true},
        Refusal{"LevelKeyWithEscapes", "levels.json", R"([{"word": "cup", "model": "cup", "\n\u001b[2J": 1}])",
                "level 1 (index 0): unknown key '\\n\\x1b[2J' (expected one of: word, words, money, model, tuning, color, pose)"},
        Refusal{"LevelWordWithEscapes", "levels.json", R"([{"word": "cu\u001b[8mp", "model": "cup"}])",
                "level 1 (index 0): word: \"cu\\x1b[8mp\": letter '\\x1b' is not in the alphabet (languages/en/alphabet.json)"},
        Refusal{"LevelModelWithNewline", "levels.json", R"([{"word": "cup", "model": "cup\nline two"}])",
                "level 1 (index 0): model: unknown model \"cup\\nline two\" (known: ", true},
        Refusal{"TuningSection", "tuning.json", R"({"levl": {"keyCount": 12}})", "unknown key 'levl', did you mean 'level'?"},
        Refusal{"TuningLevelLayout", "tuning.json", R"({"level": {"layout": {"keySise": [1, 1]}}})",
                "level.layout: unknown key 'keySise', did you mean 'keySize'?"},
        Refusal{"TuningBackdrop", "tuning.json", R"({"level": {"backdrops": [{"bottom": "#FFFFFF", "tpo": "#000000"}]}})",
                "level.backdrops[0]: unknown key 'tpo', did you mean 'top'?"},
        Refusal{"TuningHammer", "tuning.json", R"({"hammer": {"turningrate": 1}})",
                "hammer: unknown key 'turningrate', did you mean 'turningRate'?"},
        Refusal{"TuningHammerSkin", "tuning.json", R"({"hammer": {"skins": [{"name": "A", "haed": "#FFFFFF"}]}})",
                "hammer.skins[0]: unknown key 'haed', did you mean 'head'?"},
        Refusal{"TuningHammerStrike", "tuning.json", R"({"hammer": {"strike": {"chipMin": 4}}})",
                "hammer.strike: unknown key 'chipMin', did you mean 'chipsMin'?"},
        Refusal{"TuningHammerStrikeCounts", "tuning.json", R"({"hammer": {"strike": {"dustMin": 5, "dustMax": 2}}})",
                "hammer.strike.dustMax: expected at least dustMin (5)"},
        Refusal{"TuningHammerStrikeGive", "tuning.json", R"({"hammer": {"strike": {"giveDepth": 0.7}}})",
                "hammer.strike.giveDepth: expected less than 0.5"},
        Refusal{"TuningEconomyBonus", "tuning.json", R"({"economy": {"bomb": {"prize": 10}}})",
                "economy.bomb: unknown key 'prize', did you mean 'price'?"},
        Refusal{"TuningUiLayout", "tuning.json", R"({"ui": {"layout": {"storeColums": 3}}})",
                "ui.layout: unknown key 'storeColums', did you mean 'storeColumns'?"},
        Refusal{"TuningUiWindowLayout", "tuning.json", R"({"ui": {"layout": {"store": {"margn": 60}}}})",
                "ui.layout.store: unknown key 'margn', did you mean 'margin'?"},
        Refusal{"TuningUiWindowSize", "tuning.json", R"({"ui": {"layout": {"endWindow": {"moneySize": [0, 160]}}}})",
                "ui.layout.endWindow.moneySize: expected a positive width and height"},
        Refusal{"TuningUiWindowInset", "tuning.json", R"({"ui": {"layout": {"card": {"closeInset": -24}}}})",
                "ui.layout.card.closeInset: expected a distance of 0 or more"},
        Refusal{"TuningUiSwitchKnob", "tuning.json", R"({"ui": {"layout": {"settings": {"knobInset": 45}}}})",
                "ui.layout.settings.knobInset: expected less than half the switch's height"},
        Refusal{"TuningUiMeterFill", "tuning.json", R"({"ui": {"layout": {"meter": {"barHeight": 20, "fillInset": 10}}}})",
                "ui.layout.meter.fillInset: expected less than half the bar's height"},
        Refusal{"TuningAds", "tuning.json", R"({"ads": {"adErrorMessage": {"fontsize": 3}}})",
                "ads.adErrorMessage: unknown key 'fontsize', did you mean 'fontSize'?"},
        Refusal{"TuningKeyWithEscape", "tuning.json", R"({"ui": {"\u001b]0;title\u0007": 1}})",
                "ui: unknown key '\\x1b]0;title\\x07' (expected one of: privacyPolicyUrl, storeSlideFrames, storeSlideOffset, "
                "buttonPressScale, inactiveOpacity, hoverResize, colors, layout)"},
        Refusal{"StoreRoot", "store.json", R"({"itmes": []})", "unknown key 'itmes', did you mean 'items'?"},
        Refusal{"StoreItem", "store.json", R"({"items": [{"name": "A", "prise": 1, "hammer": 0}]})",
                "items[0]: unknown key 'prise', did you mean 'price'?"},
        Refusal{"StoreKeyWithEscapes", "store.json", R"({"items": [{"name": "A", "price": 1, "hammer": 0, "x\ny\u001b": 1}]})",
                "items[0]: unknown key 'x\\ny\\x1b' (expected one of: name, price, hammer, icon, color)"},
        Refusal{"SoundKey", "sounds.json", R"([{"type": "Click", "file": "click.wav", "volum": 1}])",
                "sound 1 (index 0): unknown key 'volum', did you mean 'volume'?"},
        Refusal{"SoundKeyWithEscapes", "sounds.json", R"([{"type\n\u001b[2J": "Click"}])",
                "sound 1 (index 0): unknown key 'type\\n\\x1b[2J' (expected one of: type, file, volume, pitch, loop, cooldown)"},
        Refusal{"SoundTypeWithEscape", "sounds.json", R"([{"type": "Cl\u001bick", "file": "click.wav"}])",
                "sound 1 (index 0): type: \"Cl\\x1bick\" is not a sound type (expected one of Click, Victoty, Fail, HammerHit)"},
        Refusal{"SoundFileWithNewline", "sounds.json", R"([{"type": "Click", "file": "a\nb.wav"}])",
                "sound 1 (index 0): file: \"a\\nb.wav\" not found in ", true}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The parser's own message quotes the token it stopped in; a long line of the file must
// not come back whole, nor bytes that are not text.
TEST(ContentText, AParseErrorInALongStringPrintsShortAndEscaped) {
  ScratchDir dir;
  WriteBytes(dir / "levels.json", "[{\"word\": \"" + std::string(100000, 'a') + "\xff\"}]");
  GameContent c;
  auto problem = ProblemOf(LoadLevelContent(dir.Path(), c));
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->rfind(dir / "levels.json: not valid JSON (", 0), 0u) << *problem;
  EXPECT_LT(problem->size(), 600u);
  EXPECT_TRUE(PrintsAsOneLine(*problem)) << *problem;
}
