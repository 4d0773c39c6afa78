// Languages as content: the folders under languages/ are the language list, each with its
// alphabet; levels.json carries an answer per language, checked against that alphabet;
// the level is dealt and typed in the language saved in settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "level/KeyboardTyping.h"
#include "tests/level/LevelFixture.h"
#include "tests/scene/ContentProblem.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using namespace qb::test;

namespace {

// Built from the source directory, so the tests read the repository's own content whatever folder
// they are run from.
const std::string SHIPPED = std::string(QB_SOURCE_DIR) + "/content";

// The levels in these tests name models, so the models are loaded first and each test then calls
// LoadLevelContent on the same GameContent. The key and slot counts are fixed here because the
// refusal of a long answer quotes them: "12 letter keys and 10 answer slots".
GameContent WithModels() {
  GameContent c;
  auto problem = ProblemOf(LoadModelContent(SHIPPED, c));
  // gtest evaluates what follows << only when the expectation fails, so *problem is read only when
  // there is a problem to read.
  EXPECT_FALSE(problem) << *problem;
  c.levelTuning.keyCount = 12;
  c.levelTuning.slotCount = 10;
  return c;
}

// A content folder with the shipped languages and the given level list.
struct LanguageFolder {
  ScratchDir dir;
  explicit LanguageFolder(const std::string& levels) {
    // The copy has to be recursive: each alphabet.json lies a folder further down, as in
    // languages/es/alphabet.json.
    std::filesystem::copy(SHIPPED + "/languages", dir / "languages", std::filesystem::copy_options::recursive);
    WriteBytes(dir / "levels.json", levels);
  }
};

// Queues the text as typed input, then runs one frame so that the scene takes it up before the
// caller looks at the answer.
void Type(LevelScene& s, const std::string& text) {
  s.e.GetInput().TypeText(text);
  s.Frames(1);
}

}  // namespace

TEST(Languages, TheShippedFoldersAreTheLanguageList) {
  GameContent c = WithModels();
  ASSERT_FALSE(ProblemOf(LoadLevelContent(SHIPPED, c)));
  std::set<std::string> codes;
  // Comparing whole sets makes this fail both when a shipped folder goes missing and when one is
  // added, so a new language has to be entered here too.
  for (const auto& [code, alphabet] : c.languages) codes.insert(code);
  EXPECT_EQ(codes, (std::set<std::string>{"en", "es"}));
  EXPECT_TRUE(c.languages.at("es").HasKey(Letter{U'Ñ'}));
  EXPECT_EQ(c.languages.at("en").Fillers().size(), 26u) << "English fillers stay A to Z";
}

TEST(Languages, EveryShippedLevelNamesItsSpanishAnswer) {
  std::ifstream file(SHIPPED + "/levels.json");
  const nlohmann::json levels = nlohmann::json::parse(file);
  // contains("words") is tested before the index because operator[] on a const json object must
  // not be given a missing key. The message counts levels from 1, as the loader's own messages do.
  for (std::size_t i = 0; i < levels.size(); ++i)
    EXPECT_TRUE(levels[i].contains("words") && levels[i]["words"].contains("es"))
        << "level " << i + 1 << " (" << levels[i]["word"] << ") has no Spanish answer of its own";
}

struct BadAnswer {
  const char* name;
  const char* json;
  // The test puts the path of levels.json and ": " in front, since the scratch folder's path is
  // known only at run time.
  const char* message;  // after the file's path
};

class BadAnswers : public ::testing::TestWithParam<BadAnswer> {};

TEST_P(BadAnswers, AreRefusedNamingTheLevelTheLanguageAndTheLetter) {
  LanguageFolder f(GetParam().json);
  GameContent c = WithModels();
  const auto problem = ProblemOf(LoadLevelContent(f.dir.Path(), c));
  ASSERT_TRUE(problem) << GetParam().name;
  EXPECT_EQ(*problem, (f.dir / "levels.json") + ": " + GetParam().message);
  // One bad answer refuses the whole list: in LetterNotInTheAlphabet the first level is sound, yet
  // it is not kept either.
  EXPECT_TRUE(c.levels.empty());
}

// Each case has one fault, and the expected text gives the level's number and index, then the
// field. Length is counted in letters, not bytes: "electrodoméstico" is 16 letters, though its é
// takes two bytes in UTF-8. The last argument turns each case's name into part of the test's name,
// so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnswers,
    ::testing::Values(
        BadAnswer{"LetterNotInTheAlphabet",
                  R"([{"word": "cup", "words": {"es": "taza"}, "model": "cup"},
                      {"word": "mug", "words": {"es": "caça"}, "model": "mug"}])",
                  "level 2 (index 1): words.es: \"caça\": letter 'ç' is not in the alphabet (languages/es/alphabet.json)"},
        BadAnswer{"EnglishLetterWithAnAccent", R"([{"word": "café", "words": {"es": "taza"}, "model": "cup"}])",
                  "level 1 (index 0): word: \"café\": letter 'é' is not in the alphabet (languages/en/alphabet.json)"},
        BadAnswer{"NoSuchLanguage", R"([{"word": "cup", "words": {"es": "taza", "fr": "tasse"}, "model": "cup"}])",
                  "level 1 (index 0): words.fr: no such language (no folder languages/fr)"},
        BadAnswer{"EnglishTwice", R"([{"word": "cup", "words": {"en": "mug"}, "model": "cup"}])",
                  "level 1 (index 0): words.en: English is the level's \"word\""},
        BadAnswer{"TooLongForTheScreen", R"([{"word": "cup", "words": {"es": "electrodoméstico"}, "model": "cup"}])",
                  "level 1 (index 0): words.es: \"electrodoméstico\" has 16 letters, but the screen has 12 letter keys and 10 "
                  "answer slots"},
        BadAnswer{"NotAString", R"([{"word": "cup", "words": {"es": 7}, "model": "cup"}])",
                  "level 1 (index 0): words.es: expected a string"}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

TEST(Languages, ABrokenAlphabetFileStopsTheLoadNamingIt) {
  LanguageFolder f(R"([{"word": "cup", "model": "cup"}])");
  // Overwrites the Spanish table copied from the shipped content; the level list is valid, so only
  // the alphabet can stop the load. Ñ is both a key and folded here. N is no key in this table
  // either, but the message shows that the letter being folded is checked before its target.
  WriteBytes(f.dir / "languages/es/alphabet.json",
             R"({"letters": "ABCÑ", "fillers": "ABC", "upper": "ABCÑ", "lower": "abcñ", "fold": {"Ñ": "N"}})");
  GameContent c = WithModels();
  const auto problem = ProblemOf(LoadLevelContent(f.dir.Path(), c));
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem, (f.dir / "languages/es/alphabet.json") + ": fold: letter 'Ñ' has a key of its own and is never folded");
}

TEST(Languages, ALevelWithoutAnAnswerInALanguagePlaysItsEnglishWordThereWhenItsKeysCan) {
  LanguageFolder f(R"([{"word": "cup", "model": "cup"}])");
  GameContent c = WithModels();
  ASSERT_FALSE(ProblemOf(LoadLevelContent(f.dir.Path(), c)));
  // C, U and P are all keys of the Spanish alphabet, so the English word can be spelled there.
  EXPECT_EQ(Utf8Of(c.levels[0].Answer("es")), "CUP");
}

// A third language added as a folder and its words, with no change to the code: the
// level is dealt from its alphabet and typed with its own letters.
TEST(Languages, AThirdLanguageFromAFolderIsDealtAndTyped) {
  const std::string fixture = std::string(QB_SOURCE_DIR) + "/tests/level/fixtures/third-language";
  GameContent c = WithModels();
  const auto problem = ProblemOf(LoadLevelContent(fixture, c));
  ASSERT_FALSE(problem) << *problem;
  ASSERT_EQ(c.languages.count("pt"), 1u);
  // The scene is given no words of its own and takes its level from c, which is declared first and
  // so outlives it.
  LevelScene s({}, "pt", &c);
  s.Frames(1);
  EXPECT_EQ(s.m->Language(), "pt");
  EXPECT_EQ(Utf8Of(s.m->Word()), "XICARA") << "xícara, the accent folded onto its key";
  const Alphabet& pt = c.languages.at("pt");
  // Multisets, because a letter the word repeats needs as many keys: XICARA has two A's, and a
  // plain set would be content with one. They also iterate in sorted order, which std::includes
  // requires.
  std::multiset<char32_t> dealt, word;
  for (ButtonLetter* key : s.m->lettersButtons) {
    EXPECT_TRUE(pt.HasKey(key->Value())) << Utf8Of(key->Value());
    dealt.insert(key->Value().code);
  }
  for (Letter l : s.m->Word()) word.insert(l.code);
  EXPECT_TRUE(std::includes(dealt.begin(), dealt.end(), word.begin(), word.end())) << s.KeyLetters();
  s.TapStart();
  Type(s, "xícara");
  EXPECT_EQ(s.Answer(), "XICARA");
  s.Wait(2.5);
  EXPECT_TRUE(s.m->WordIsCompleted());
}

TEST(Languages, TypingTildeNOnASpanishLevelPlacesIt) {
  LevelScene s({{"niño"}}, "es");
  s.Frames(1);
  ASSERT_EQ(Utf8Of(s.m->Word()), "NIÑO");
  s.TapStart();
  // The dealt keys are replaced by a known row with two N's and two Ñ's. After the first "n" an N
  // is still free, so an ñ wrongly folded onto N would find a key and show up in the answer as
  // NIN_.
  s.SetKeys("NIÑOÑN");
  Type(s, "n");
  Type(s, "I");
  Type(s, "ñ");
  EXPECT_EQ(s.Answer(), "NIÑ_") << "ñ lands on the Ñ key, not on N";
  Type(s, "ó");  // folded onto O
  EXPECT_EQ(s.Answer(), "NIÑO");
  s.Wait(2.5);
  EXPECT_TRUE(s.m->WordIsCompleted());
}

TEST(Languages, TheLanguageSavedIsReadWhenTheLevelIsBuilt) {
  LevelScene s({{"cup"}}, "es");
  s.Frames(1);
  EXPECT_EQ(s.m->Language(), "es");
  // Changed at the menu: the waiting level is dealt again in the new language.
  s.prefs.SetString(QuorbleManager::PREFS_SETTINGS_LANGUAGE, "en");
  // The new setting takes effect through this call, and only while the level waits to be started;
  // the same call after TapStart leaves the language alone.
  s.m->RedealForLanguage();
  EXPECT_EQ(s.m->Language(), "en");
  // Changed during play: the level keeps its language until the next is built.
  s.TapStart();
  s.prefs.SetString(QuorbleManager::PREFS_SETTINGS_LANGUAGE, "es");
  s.m->RedealForLanguage();
  EXPECT_EQ(s.m->Language(), "en");
  // "xx" replaces the saved "es" before the next level is built, so the build reads a code with no
  // language folder. Had it still read "es", the last check would fail.
  s.prefs.SetString(QuorbleManager::PREFS_SETTINGS_LANGUAGE, "xx");
  s.m->CreateSkip();
  s.m->ContinueLevel();
  s.Frames(1);
  EXPECT_EQ(s.m->Language(), "en") << "an unknown language plays English";
}
