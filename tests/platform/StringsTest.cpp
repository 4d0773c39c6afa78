// The strings table: the current language's text, English under it with each gap logged
// once, placeholders filled, the language list cycled, and labels that follow a change.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Strings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"

using namespace qb;

namespace {

// Spanish lacks "store.buy" on purpose: it is the one gap the fallback and logging tests depend
// on, so filling it in would break both.
std::map<std::string, Strings::Table> TwoLanguages() {
  return {{"en", {{"hud.level", "LEVEL {n}"}, {"hud.skip", "SKIP"}, {"store.buy", "BUY"}}},
          {"es", {{"hud.level", "NIVEL {n}"}, {"hud.skip", "SALTAR"}}}};
}

// Counts lines that contain the part, not occurrences, so a line holding it twice still counts
// once.
long Count(const DebugLog& log, const std::string& part) {
  return std::count_if(log.Lines().begin(), log.Lines().end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

TEST(Strings, Get_TranslationElseEnglishElseKey) {
  DebugLog log;
  // Lookups log through this pointer, so the log is declared first and outlives the table.
  Strings s(&log);
  s.SetLanguages(TwoLanguages());
  ASSERT_TRUE(s.Use("es"));
  struct Case {
    const char* key;
    const char* shown;
  };
  // One key per step of the fallback: in Spanish, in English only, and in neither, where the key
  // itself comes back.
  for (const Case& c : {Case{"hud.skip", "SALTAR"}, Case{"store.buy", "BUY"}, Case{"no.such", "no.such"}})
    EXPECT_EQ(s.Get(c.key), c.shown) << c.key;
}

TEST(Strings, Get_ReportsEachGapOnce) {
  DebugLog log;
  Strings s(&log);
  s.SetLanguages(TwoLanguages());
  s.Use("es");
  // Three rounds ask for both gaps, so a count of 1 below means the repeats were swallowed.
  for (int i = 0; i < 3; ++i) {
    s.Get("store.buy");
    s.Get("no.such");
  }
  EXPECT_EQ(Count(log, "languages/es/strings.json has no 'store.buy'"), 1);
  EXPECT_EQ(Count(log, "'no.such'"), 1);
  // English itself lacking a key is a gap of the code, not of a translation.
  s.Use("en");
  s.Get("store.buy");
  // The one match is the Spanish line from the loop; English has "store.buy", so this lookup adds
  // nothing.
  EXPECT_EQ(Count(log, "has no"), 1);
}

TEST(Strings, Format_FillsNamedPlaceholders) {
  Strings s;
  s.SetLanguages({{"en", {{"a", "LEVEL {n}"}, {"b", "{window}, {n} coins"}, {"c", "{odd} {n"}}}});
  EXPECT_EQ(s.Format("a", {{"n", "12"}}), "LEVEL 12");
  // Values are matched by name: "n" is passed first but lands second in the text.
  EXPECT_EQ(s.Format("b", {{"n", "40"}, {"window", "Level complete"}}), "Level complete, 40 coins");
  // A placeholder given no value and a brace left unclosed both stay as written.
  EXPECT_EQ(s.Format("c", {{"n", "1"}}), "{odd} {n");
}

TEST(Strings, Use_UnknownCodeChangesNothing_NextWraps) {
  Strings s;
  s.SetLanguages({{"en", {}}, {"es", {}}, {"fr", {}}});
  int changes = 0;
  s.OnLanguageChanged.Subscribe([&] { ++changes; });
  EXPECT_FALSE(s.Use("de"));
  EXPECT_EQ(s.Language(), "en");
  EXPECT_TRUE(s.Use("en"));
  // Neither a refused code nor choosing the language already in use notifies subscribers.
  EXPECT_EQ(changes, 0);
  std::vector<std::string> seen;
  // Four steps over three languages pass the end of the list once, and each one is a real change.
  for (int i = 0; i < 4; ++i) {
    s.Use(s.NextLanguage());
    seen.push_back(s.Language());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"es", "fr", "en", "es"}));
  EXPECT_EQ(changes, 4);
}

TEST(Strings, LanguageOfLocale_TakesTheLanguagePart) {
  for (const auto& [locale, code] : std::vector<std::pair<std::string, std::string>>{
           {"es-MX", "es"}, {"es_ES.UTF-8", "es"}, {"EN", "en"}, {"pt@euro", "pt"}, {"", ""}})
    EXPECT_EQ(LanguageOfLocale(locale), code) << locale;
}

TEST(LocalizedText, FollowsTheLanguage_AlsoWhileItsNodeIsAway) {
  Engine engine;
  engine.GetStrings().SetLanguages(TwoLanguages());
  engine.BeginBuild();
  Node& shown = engine.CreateNode("Shown");
  Text& skip = shown.AddComponent<Text>();
  Localize(skip, engine.GetStrings(), "hud.skip");
  Node& hidden = engine.CreateNode("Hidden");
  Text& buy = hidden.AddComponent<Text>();
  Localize(buy, engine.GetStrings(), "hud.level");
  // Inactive before the build ends and during the switch, so this label's text is checked only
  // once its node is back.
  hidden.SetActive(false);
  engine.EndBuild();
  EXPECT_EQ(skip.text, "SKIP");

  engine.GetStrings().Use("es");
  EXPECT_EQ(skip.text, "SALTAR");
  hidden.SetActive(true);
  EXPECT_EQ(buy.text, "NIVEL {n}");
}
