// The level map's records: the letters they are kept in, the repair of a damaged value,
// the best of two wins, and the map's rule of solved, open and locked levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LevelRecords.h"
#include "platform/core/MemoryPrefs.h"

using namespace qb;

namespace {

// Checks the rules on plain vectors and strings first, then the same rules through a MemoryPrefs
// store. The four records below are the whole vocabulary of the cases, and encoded they read as
// '.', 's', 'h' and 'd'. A record's position is its level's zero-based index, so both the text and
// the list must keep unsolved entries in place.
constexpr LevelRecord NONE{};
constexpr LevelRecord PLAIN{true, false, false};
constexpr LevelRecord HINT{true, false, true};
constexpr LevelRecord DOUBLED{true, true, false};

// Gives one letter per level, so a whole map compares as one string; a state that is neither
// Solved nor Open comes out as 'L'.
std::string StatesOf(const std::vector<LevelRecord>& records, int count) {
  std::string out;
  for (MapState s : LevelRecords::States(records, count)) out += s == MapState::Solved ? 'S' : s == MapState::Open ? 'O' : 'L';
  return out;
}

}  // namespace

TEST(LevelRecords, EncodeAndDecode_KeepEveryRecord) {
  const std::vector<LevelRecord> records{NONE, PLAIN, HINT, DOUBLED, NONE};
  const std::string text = LevelRecords::Encode(records);
  EXPECT_EQ(text, ".shd.");
  // Starts as true, so the check below proves that Decode clears the flag itself.
  bool repaired = true;
  EXPECT_EQ(LevelRecords::Decode(text, repaired), records);
  EXPECT_FALSE(repaired);
}

TEST(LevelRecords, Decode_ReadsUnknownLettersAsNotSolvedAndSaysSo) {
  struct Case {
    std::string text;
    std::string kept;  // encoded again
    bool repaired;
  };
  // A bad letter still takes up its place: "sxd" becomes "s.d", so the third level keeps its
  // record. The embedded null needs the explicit length 3, or the string would end at 's'.
  for (const Case& c : {Case{"", "", false}, Case{"sxd", "s.d", true}, Case{"S", ".", true},
                        Case{std::string("s\0d", 3), "s.d", true}, Case{"12", "..", true}}) {
    bool repaired = false;
    EXPECT_EQ(LevelRecords::Encode(LevelRecords::Decode(c.text, repaired)), c.kept) << c.text;
    EXPECT_EQ(repaired, c.repaired) << c.text;
  }
  // Every letter here is valid; the cut to MAX_LEVELS alone counts as a repair.
  bool repaired = false;
  EXPECT_EQ(LevelRecords::Decode(std::string(LevelRecords::MAX_LEVELS + 5, 's'), repaired).size(), LevelRecords::MAX_LEVELS);
  EXPECT_TRUE(repaired);
}

TEST(LevelRecords, Best_KeepsTheBetterWin) {
  struct Case {
    LevelRecord was, won, best;
  };
  // Doubled beats plain, plain beats a win with a hint, and any win beats none, whichever came
  // first.
  for (const Case& c : {Case{NONE, HINT, HINT}, Case{DOUBLED, HINT, DOUBLED}, Case{HINT, DOUBLED, DOUBLED},
                        Case{HINT, PLAIN, PLAIN}, Case{PLAIN, HINT, PLAIN}, Case{HINT, HINT, HINT}, Case{PLAIN, NONE, PLAIN}})
    EXPECT_EQ(LevelRecords::Best(c.was, c.won), c.best) << LevelRecords::Encode({c.was, c.won});
}

TEST(LevelRecords, States_OpenTheFirstLevelAndEachAfterASolvedOne) {
  EXPECT_EQ(StatesOf({}, 4), "OLLL");                           // a fresh map, or a store from before the map
  EXPECT_EQ(StatesOf({PLAIN, PLAIN}, 4), "SSOL");               // the first unsolved is open
  // Index 3 is open because index 2 is solved, though index 1 is not; index 4 follows an unsolved
  // level and stays locked.
  EXPECT_EQ(StatesOf({PLAIN, NONE, DOUBLED}, 5), "SOSOL");      // a level skipped over stays open
  EXPECT_EQ(StatesOf({PLAIN, PLAIN, PLAIN, PLAIN}, 3), "SSS");  // records past a shorter list are ignored
  EXPECT_EQ(StatesOf({NONE, HINT}, 3), "OSO");
}

TEST(LevelRecords, RecordWin_WritesAtOnceAndKeepsTheBest) {
  MemoryPrefs prefs;
  std::vector<std::string> log;
  auto line = [&log](const std::string& l) { log.push_back(l); };
  // A win at index 2 in an empty store fills indexes 0 and 1 with unsolved records.
  LevelRecords::RecordWin(prefs, 2, HINT, line);
  EXPECT_EQ(prefs.GetString(LevelRecords::PREFS_LEVEL_RECORDS), "..h");
  LevelRecords::RecordWin(prefs, 2, DOUBLED, line);
  // The weaker win must leave the 'd' in place.
  LevelRecords::RecordWin(prefs, 2, HINT, line);
  LevelRecords::RecordWin(prefs, 0, PLAIN, line);
  EXPECT_EQ(prefs.GetString(LevelRecords::PREFS_LEVEL_RECORDS), "s.d");
  EXPECT_TRUE(log.empty());
}

TEST(LevelRecords, Load_RepairsADamagedValueAndLogsIt) {
  MemoryPrefs prefs;
  std::vector<std::string> log;
  auto line = [&log](const std::string& l) { log.push_back(l); };
  // A missing key means no records, not damage.
  EXPECT_TRUE(LevelRecords::Load(prefs, line).empty());
  EXPECT_FALSE(prefs.HasKey(LevelRecords::PREFS_LEVEL_RECORDS));  // reading writes nothing
  prefs.SetString(LevelRecords::PREFS_LEVEL_RECORDS, "s?d");
  const std::vector<LevelRecord> records = LevelRecords::Load(prefs, line);
  EXPECT_EQ(records, (std::vector<LevelRecord>{PLAIN, NONE, DOUBLED}));
  EXPECT_EQ(prefs.GetString(LevelRecords::PREFS_LEVEL_RECORDS), "s.d");
  // Stops here on an empty log, since log[0] is read next.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("LevelRecords"), std::string::npos);
}
