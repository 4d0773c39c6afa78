// The naming kit's key, answer sheets and scoring, on a key made by hand: what a
// playtester's sheet may get wrong, what counts as naming the object, and the bands.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/services/ScratchDir.h"
#include "tools/naming-kit/AnswerSheets.h"
#include "tools/naming-kit/NamingKey.h"
#include "tools/naming-kit/Scoring.h"

namespace qb::naming {
namespace {

// Two levels, nine pictures each, under ids A1..A9 (the cup) and B1..B9 (the knives):
// the crumpled pictures first, then half, then restored, opening / left / right.
NamingKey TwoLevels() {
  NamingKey key;
  const std::pair<const char*, const char*> levels[] = {{"A", "cup"}, {"B", "knives"}};
  int level = 0;
  for (const auto& [prefix, word] : levels) {
    ++level;
    int n = 0;
    for (Stage s : STAGES)
      for (View v : VIEWS) key.entries.push_back({prefix + std::to_string(++n), level, std::string(word) + "_model", word, s, v});
  }
  return key;
}

std::string Id(const char* level, Stage s, View v) {
  return level + std::to_string(3 * static_cast<int>(s) + static_cast<int>(v) + 1);
}

// Every picture answered "?" except the given ones.
ViewerAnswers Viewer(const std::string& name, const NamingKey& key,
                     const std::vector<std::pair<std::string, std::string>>& words) {
  ViewerAnswers v;
  v.name = name;
  for (const KeyEntry& e : key.entries) v.words[e.id] = "?";
  for (const auto& [id, w] : words) v.words[id] = w;
  return v;
}

TEST(NamingKey, IdsAreShortMixedAndFreeOfTheWordsAndModels) {
  // "tv" and "ax" are short enough that a random id could hold them.
  const std::vector<LevelName> levels{{1, "tv", "tv"}, {2, "axe_big", "ax"}, {3, "cup", "cup"}};
  const NamingKey key = MakeKey(levels, 7);
  ASSERT_EQ(key.entries.size(), 27u);
  std::set<std::string> ids;
  for (const KeyEntry& e : key.entries) {
    ids.insert(e.id);
    EXPECT_EQ(e.id.size(), 4u);
    EXPECT_NE(e.id.find_first_of("0123456789"), std::string::npos) << e.id;
    for (const char* banned : {"TV", "AX", "CUP", "AXE"}) EXPECT_EQ(e.id.find(banned), std::string::npos) << e.id;
  }
  EXPECT_EQ(ids.size(), 27u);
  // Shuffled across levels within each round, and the same again from the same seed.
  std::vector<int> firstRound;
  for (const KeyEntry* e : key.Round(Stage::Crumpled)) firstRound.push_back(e->level);
  EXPECT_FALSE(std::is_sorted(firstRound.begin(), firstRound.end()));
  EXPECT_EQ(KeyJson(MakeKey(levels, 7)), KeyJson(key));
  EXPECT_NE(KeyJson(MakeKey(levels, 8)), KeyJson(key));
}

TEST(NamingKey, ReadsBackWhatItWrote) {
  test::ScratchDir dir;
  const NamingKey key = MakeKey({{4, "lamp_desk", "lamp"}}, 3);
  std::ofstream(dir / "key.json") << KeyJson(key);
  Result<NamingKey> read = ReadKey(dir / "key.json");
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(KeyJson(*read), KeyJson(key));
  std::ofstream(dir / "bad.json")
      << R"({"pictures": [{"id": "AB3C", "level": 1, "model": "m", "word": "w", "stage": "wet", "view": "left"}]})";
  Result<NamingKey> bad = ReadKey(dir / "bad.json");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.Error().find("bad.json: picture 1: unknown stage"), std::string::npos) << bad.Error();
}

// Viewers answering in Spanish write accents and tildes; the sheet keeps them, in lower
// case, so the score compares them with the answer as written.
TEST(AnswerSheets, ReadsWordsInOtherLatinAlphabets) {
  const NamingKey key = TwoLevels();
  ViewerAnswers v;
  Result<void> r = ReadSheet("A1 Camión\nA2 Ñandú\nA3 pingüino\n", "round1.txt", key, v);
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(v.words["A1"], "camión");
  EXPECT_EQ(v.words["A2"], "ñandú");
  EXPECT_EQ(v.words["A3"], "pingüino");
}

TEST(AnswerSheets, RefusesAMalformedSheetNamingItsLine) {
  const NamingKey key = TwoLevels();
  struct Case {
    const char* sheet;
    const char* message;  // "" = read
  } cases[] = {
      {"# a comment\n\nA1 cup\na2 ?\nA3  Cups \r\n", ""},
      {"A1 cup\nA2\n", "round1.txt:2: expected an id and then one word or ?, found only 'A2'"},
      {"A1 cup\nZZ9 cup\n", "round1.txt:2: unknown id 'ZZ9'"},
      {"A1 cup\nA2 ?\nA1 mug\n", "round1.txt:3: A1 is answered twice (first at round1.txt:1)"},
      {"A1 a cup\n", "round1.txt:1: more than one word for A1"},
      {"A1 coffee cup\n", "round1.txt:1: more than one word for A1"},
      {"A1 cup3\n", "round1.txt:1: 'cup3' for A1 is not a word"},
      {"A1 ?!\n", "round1.txt:1: '?!' for A1 is not a word"},
      {"A1 cami\xc3\n", "round1.txt:1: 'cami\xc3' for A1 is not a word"},
      {"A1 café€\n", "for A1 is not a word"},
  };
  for (const Case& c : cases) {
    ViewerAnswers v;
    Result<void> r = ReadSheet(c.sheet, "round1.txt", key, v);
    if (c.message[0] == 0) {
      ASSERT_TRUE(r) << c.sheet << ": " << r.Error();
      EXPECT_EQ(v.words["A1"], "cup");
      EXPECT_EQ(v.words["A2"], "?");
      EXPECT_EQ(v.words["A3"], "cups");
    } else {
      ASSERT_FALSE(r) << c.sheet;
      EXPECT_NE(r.Error().find(c.message), std::string::npos) << c.sheet << " gave: " << r.Error();
    }
  }
}

TEST(AnswerSheets, AViewerFolderNeedsEveryIdOnceAcrossItsRounds) {
  const NamingKey key = TwoLevels();
  test::ScratchDir dir;
  const std::string ana = dir / "ana";
  std::filesystem::create_directories(ana);
  for (Stage s : STAGES) {
    std::ofstream f(ana + "/" + AnswerFile(s));
    for (const KeyEntry* e : key.Round(s)) f << e->id << " ?\n";
  }
  Result<ViewerAnswers> read = ReadViewer(ana, key);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read->name, "ana");
  EXPECT_EQ(read->words.size(), key.entries.size());

  // A round's sheet short of two lines, then a round missing altogether.
  {
    std::ofstream f(ana + "/" + AnswerFile(Stage::Half));
    for (const KeyEntry* e : key.Round(Stage::Half))
      if (e->id != "A5" && e->id != "B6") f << e->id << " ?\n";
  }
  Result<ViewerAnswers> shortOfTwo = ReadViewer(ana, key);
  ASSERT_FALSE(shortOfTwo);
  EXPECT_NE(shortOfTwo.Error().find("2 id(s) of the kit have no answer: A5, B6"), std::string::npos) << shortOfTwo.Error();
  std::filesystem::remove(ana + "/" + AnswerFile(Stage::Restored));
  Result<ViewerAnswers> noRound = ReadViewer(ana, key);
  ASSERT_FALSE(noRound);
  EXPECT_NE(noRound.Error().find("no answers-round3.txt"), std::string::npos) << noRound.Error();

  // One file with every id is a viewer too, named by the file.
  {
    std::ofstream f(dir / "ben.txt");
    for (const KeyEntry& e : key.entries) f << e.id << " ?\n";
  }
  Result<ViewerAnswers> one = ReadViewer(dir / "ben.txt", key);
  ASSERT_TRUE(one) << one.Error();
  EXPECT_EQ(one->name, "ben");
}

TEST(Scoring, AWordHitsItsPluralOrSingularInAnyCase) {
  struct Case {
    const char* word;
    const char* answer;
    bool hits;
  } cases[] = {
      {"cup", "cup", true},       {"CUP", "cup", true},      {"cups", "cup", true},       {"card", "cards", true},
      {"knife", "knives", true},  {"knives", "knife", true}, {"leaf", "leaves", true},    {"bench", "benches", true},
      {"puppy", "puppies", true}, {"mug", "cup", false},     {"?", "cup", false},         {"", "cup", false},
      {"cupcake", "cup", false},  {"cu", "cup", false},      {"bottles", "bottle", true}, {"tvs", "tv", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Hits(c.word, c.answer), c.hits) << c.word << " for " << c.answer;
}

TEST(Scoring, BandsPerLevel) {
  const NamingKey key = TwoLevels();
  using S = Stage;
  using V = View;
  // The cup holds every band: nobody names it crumpled; at half ana names it from the
  // left limit only and ben in the opening view (two of three); everyone names it
  // restored, cleo as "cups". The knives: ben names them crumpled from the right limit,
  // only ana at half, and cleo calls the restored opening view "fork" (though she names
  // it from the left).
  const std::vector<ViewerAnswers> panel{
      Viewer("ana", key,
             {{Id("A", S::Crumpled, V::Opening), "bowl"},
              {Id("A", S::Half, V::Left), "cup"},
              {Id("A", S::Restored, V::Opening), "cup"},
              {Id("B", S::Half, V::Opening), "knife"},
              {Id("B", S::Restored, V::Opening), "knives"}}),
      Viewer("ben", key,
             {{Id("A", S::Half, V::Opening), "Cup"},
              {Id("A", S::Restored, V::Opening), "cup"},
              {Id("B", S::Crumpled, V::Right), "knife"},
              {Id("B", S::Restored, V::Opening), "knife"}}),
      Viewer("cleo", key,
             {{Id("A", S::Half, V::Right), "mug"},
              {Id("A", S::Restored, V::Opening), "cups"},
              {Id("B", S::Restored, V::Opening), "fork"},
              {Id("B", S::Restored, V::Left), "knife"}}),
  };
  const PanelScore score = ScorePanel(key, panel);
  ASSERT_EQ(score.levels.size(), 2u);
  const LevelScore& cup = score.levels[0];
  const LevelScore& knives = score.levels[1];
  EXPECT_TRUE(cup.restoredHeld && cup.halfHeld && cup.crumpledHeld);
  EXPECT_FALSE(knives.restoredHeld);
  EXPECT_FALSE(knives.halfHeld);
  EXPECT_FALSE(knives.crumpledHeld);
  EXPECT_EQ(score.Missed(), 1);

  const std::string text = ScoreText(score);
  EXPECT_NE(text.find("level 1 cup (model cup_model): in\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  half: ana ? / cup* / ?; ben Cup* / ? / ?; cleo ? / ? / mug\n"), std::string::npos) << text;
  EXPECT_NE(text.find("level 2 knives (model knives_model): OUT: restored not named by cleo; half named by 1 of 3, under 2; "
                      "crumpled named by ben\n"),
            std::string::npos)
      << text;
  const std::string md = ScoreMarkdown(score);
  EXPECT_NE(md.find("| 1 | cup | cup_model | ana: bowl / ? / ?<br>ben: ? / ? / ?<br>cleo: ? / ? / ? | ana: ? / **cup** / ?<br>"),
            std::string::npos)
      << md;
  EXPECT_NE(md.find("1 of 2 level(s) inside all three bands."), std::string::npos) << md;
}

}  // namespace
}  // namespace qb::naming
