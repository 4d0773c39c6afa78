// The languages folder: every shipped language has every English text, a translation's
// slips are refused naming the file and the place, and a language is a folder (a third
// one plays from a fixture, its gaps shown in English, with no code of its own).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/DebugLog.h"
#include "platform/core/Strings.h"
#include "scene/GameContent.h"
#include "tests/scene/ContentProblem.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using qb::test::ScratchDir;
using qb::test::WriteBytes;

namespace {

// Three keys are enough for the cases below: 'hud.level' has a placeholder a translation can lose,
// and 'hud.skip' is the text a translation leaves out, misspells or gives the wrong type.
const std::string ENGLISH = R"({"language.name": "ENGLISH", "hud.level": "LEVEL {n}", "hud.skip": "SKIP"})";

// Creates the parent folders first, and does not mind that "languages" already stands from an
// earlier call. `code` goes into the path unchecked, so a test can also write a folder whose name
// the loader must refuse.
void WriteLanguage(const ScratchDir& dir, const std::string& code, const std::string& strings) {
  std::filesystem::create_directories(dir / ("languages/" + code));
  WriteBytes(dir / ("languages/" + code + "/strings.json"), strings);
}

}  // namespace

TEST(StringsContent, EveryShippedLanguageHasEveryEnglishText) {
  GameContent content;
  auto problem = ProblemOf(LoadStringsContent(std::string(QB_SOURCE_DIR) + "/content", content));
  ASSERT_FALSE(problem) << *problem;
  // Without a second language the loop below would compare English only with itself and pass.
  ASSERT_TRUE(content.strings.count("es"));
  const Strings::Table& english = content.strings.at("en");
  // Checks one direction only, since a key that English lacks is already refused by the load.
  for (const auto& [code, table] : content.strings)
    for (const auto& [key, text] : english)
      EXPECT_TRUE(table.count(key)) << "languages/" << code << "/strings.json lacks " << key;
}

TEST(StringsContent, AThirdLanguageIsAFolder_ItsGapsShowInEnglish) {
  ScratchDir dir;
  WriteLanguage(dir, "en", ENGLISH);
  // No 'hud.skip' here: a gap is no reason to refuse the load, unlike a key English does not know.
  WriteLanguage(dir, "fr", R"({"language.name": "FRANÇAIS", "hud.level": "NIVEAU {n}"})");
  GameContent content;
  auto problem = ProblemOf(LoadStringsContent(dir.Path(), content));
  ASSERT_FALSE(problem) << *problem;
  DebugLog log;
  Strings strings(&log);
  strings.SetLanguages(content.strings);
  EXPECT_EQ(strings.Codes(), (std::vector<std::string>{"en", "fr"}));
  ASSERT_TRUE(strings.Use(strings.NextLanguage()));
  EXPECT_EQ(strings.Format("hud.level", {{"n", "3"}}), "NIVEAU 3");
  EXPECT_EQ(strings.Get("hud.skip"), "SKIP");
  // Only the gap is logged: 'hud.level' was found in French and adds no line. The count is
  // asserted first because the next line indexes the log.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("languages/fr/strings.json has no 'hud.skip'"), std::string::npos);
}

TEST(StringsContent, RefusesASlipNamingTheFileAndThePlace) {
  struct Case {
    const char* name;
    std::string english, spanish;  // spanish empty: no es folder
    std::string message;           // after the content folder
  };
  const Case cases[] = {
      {"a translation's misspelt key", ENGLISH, R"({"language.name": "ESPAÑOL", "hud.skp": "SALTAR"})",
       "/languages/es/strings.json: unknown key 'hud.skp', did you mean 'hud.skip'?"},
      {"a lost placeholder", ENGLISH, R"({"language.name": "ESPAÑOL", "hud.level": "NIVEL"})",
       "/languages/es/strings.json: 'hud.level': expected the placeholders of the English text ({n}), found none"},
      {"a text that is no string", ENGLISH, R"({"language.name": "ESPAÑOL", "hud.skip": 3})",
       "/languages/es/strings.json: 'hud.skip': expected a string"},
      {"no name of its own", ENGLISH, R"({"hud.skip": "SALTAR"})",
       "/languages/es/strings.json: 'language.name': missing; expected the language's name in its own words"},
      {"broken JSON, with its line", ENGLISH, "{\n  \"language.name\": \"ESPAÑOL\",\n  \"hud.skip\" \"SALTAR\"\n}",
       "/languages/es/strings.json: not valid JSON ([json.exception.parse_error.101] parse error at line 3, column 21: "
       "syntax error while parsing object separator - unexpected string literal; expected ':')"},
      {"no English", "", R"({"language.name": "ESPAÑOL"})",
       "/languages/en/strings.json: missing; English is the language under every other"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // An empty `english` leaves the en folder out, so the Spanish file stands alone and the load
    // must miss English.
    if (!c.english.empty()) WriteLanguage(dir, "en", c.english);
    if (!c.spanish.empty()) WriteLanguage(dir, "es", c.spanish);
    GameContent content;
    auto problem = ProblemOf(LoadStringsContent(dir.Path(), content));
    // Must be fatal, as the next line dereferences `problem`; a load that goes through therefore
    // ends the test with the later cases unrun.
    ASSERT_TRUE(problem) << c.name;
    EXPECT_EQ(*problem, dir.Path() + c.message) << c.name;
  }
}

TEST(StringsContent, RefusesAFolderThatIsNoLanguageCode) {
  ScratchDir dir;
  WriteLanguage(dir, "en", ENGLISH);
  // The texts are valid and English is present, which leaves the folder's name as the only thing
  // to refuse.
  WriteLanguage(dir, "Spanish", ENGLISH);
  GameContent content;
  auto problem = ProblemOf(LoadStringsContent(dir.Path(), content));
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem,
            dir / "languages/Spanish" + ": expected a language code of lower-case letters (\"en\", \"es\") as the folder's name");
}
