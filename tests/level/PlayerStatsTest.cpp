// The player's counts and the share line: counts are kept and saturate, the named
// shares keep only the latest, their median is the middle one, an older or damaged store
// reads sanely, and the line a player shares never holds the word of any level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "level/PlayerStats.h"
#include "platform/core/MemoryPrefs.h"
#include "tests/services/ScratchDir.h"

using namespace qb;

// Feeds finished levels into PlayerStats over an in-memory store, reads the counts, shares and
// median back, and loads the store again to see what was written. Shares go in as fractions and
// are kept as whole thousandths, so 0.30 is listed as 300. The last two tests need no store: they
// check the wording of ShareLine and compare it with the words in the level content.
TEST(PlayerStats, CountsEachEndingAndSavesAtOnce) {
  MemoryPrefs prefs;
  PlayerStats s = PlayerStats::Load(prefs);
  s.RecordLevel(prefs, true, true, 0, 0.30f);
  s.RecordLevel(prefs, true, false, 2, 0.70f);
  // Its hint still counts, which makes 0 + 2 + 1 = 3, but its 0.10 must not appear as 100 among
  // the named shares.
  s.RecordLevel(prefs, false, false, 1, 0.10f);  // a skip: no named share
  EXPECT_EQ(s.LevelsSolved(), 2);
  EXPECT_EQ(s.DoubledWins(), 1);
  EXPECT_EQ(s.HintsUsed(), 3);
  EXPECT_EQ(s.Skips(), 1);
  EXPECT_EQ(s.NamedShares(), (std::vector<int>{300, 700}));
  // Nothing is saved explicitly before this second load, so the values can only come from what
  // RecordLevel wrote.
  const PlayerStats back = PlayerStats::Load(prefs);
  EXPECT_EQ(back.LevelsSolved(), 2);
  EXPECT_EQ(back.HintsUsed(), 3);
  EXPECT_EQ(back.Skips(), 1);
  EXPECT_EQ(back.NamedShares(), s.NamedShares());
}

TEST(PlayerStats, MedianOfTheNamedShares) {
  struct Case {
    std::vector<float> shares;
    std::optional<float> median;
  };
  // An even count takes the mean of the middle two: 0.2 and 0.4 give 0.3. The five shares sort to
  // 0, 0, 0.6, 1, 1, so the middle is 0.6. With no shares there is no median, which differs from a
  // median of 0.
  for (const Case& c : {Case{{}, std::nullopt}, Case{{0.34f}, 0.34f}, Case{{0.9f, 0.1f, 0.5f}, 0.5f}, Case{{0.2f, 0.4f}, 0.3f},
                        Case{{1.0f, 0.0f, 0.0f, 1.0f, 0.6f}, 0.6f}}) {
    MemoryPrefs prefs;
    PlayerStats s = PlayerStats::Load(prefs);
    for (float f : c.shares) s.RecordLevel(prefs, true, false, 0, f);
    const std::optional<float> m = s.MedianNamedShare();
    // Must be an ASSERT: the lines below dereference both optionals once the first holds a value.
    ASSERT_EQ(m.has_value(), c.median.has_value());
    if (m) {
      EXPECT_NEAR(*m, *c.median, 1e-6f);
    }
  }
}

TEST(PlayerStats, KeepsOnlyTheLatestNamedShares) {
  MemoryPrefs prefs;
  PlayerStats s = PlayerStats::Load(prefs);
  // 150 wins: the first 49 at 0, the last 101 at 0.8; the median is of the kept ones only.
  for (int i = 0; i < 150; ++i) s.RecordLevel(prefs, true, false, 0, i < 49 ? 0.0f : 0.8f);
  EXPECT_EQ(s.NamedShares().size(), PlayerStats::NAMED_SHARES_KEPT);
  EXPECT_NEAR(*s.MedianNamedShare(), 0.8f, 1e-6f);
  // The stored list is trimmed too, not just the one in memory.
  EXPECT_EQ(PlayerStats::Load(prefs).NamedShares().size(), PlayerStats::NAMED_SHARES_KEPT);
}

TEST(PlayerStats, AnOlderOrDamagedStoreReadsSanely) {
  MemoryPrefs older;
  // An empty store stands for one without these keys: counts read as 0 and the median is absent.
  const PlayerStats none = PlayerStats::Load(older);
  EXPECT_EQ(none.LevelsSolved() + none.DoubledWins() + none.HintsUsed() + none.Skips(), 0);
  EXPECT_FALSE(none.MedianNamedShare());

  MemoryPrefs damaged;
  damaged.SetInt(PlayerStats::KEY_SKIPS, -3);
  damaged.SetInt(PlayerStats::KEY_LEVELS_SOLVED, INT_MAX);
  // Of the six entries only 250 and 750 survive, in their order: "x" and the empty one are not
  // numbers, 1200 is above a full share of 1000, and -4 is negative.
  damaged.SetString(PlayerStats::KEY_NAMED_SHARES, "250,x,1200,,-4,750");
  PlayerStats s = PlayerStats::Load(damaged);
  EXPECT_EQ(s.Skips(), 0);
  EXPECT_EQ(damaged.GetInt(PlayerStats::KEY_SKIPS, -1), 0) << "the repair is written back";
  EXPECT_EQ(s.NamedShares(), (std::vector<int>{250, 750}));
  EXPECT_EQ(damaged.GetString(PlayerStats::KEY_NAMED_SHARES, ""), "250,750");
  // The count already stands at INT_MAX, where a plain increment would be signed overflow, which
  // is undefined in C++.
  s.RecordLevel(damaged, true, false, 0, 0.5f);
  EXPECT_EQ(s.LevelsSolved(), INT_MAX) << "counts saturate";
}

TEST(ShareLine, SaysTheResultInAShortLine) {
  struct Case {
    int level;
    float share;
    int hints, strikes, streak;
    const char* line;
  };
  // A share of 0.005 shows as 1%, not 0%. Zero hints read "no hints" while zero strikes keep the
  // digit, a count of 1 takes the singular, and a streak of 0 is left out.
  for (const Case& c : {Case{17, 0.34f, 0, 58, 0, "Quorble 17: named at 34% restored, no hints, 58 strikes"},
                        Case{1, 0.005f, 1, 1, 1, "Quorble 1: named at 1% restored, 1 hint, 1 strike, 1-day streak"},
                        Case{60, 1.0f, 2, 0, 12, "Quorble 60: named at 100% restored, 2 hints, 0 strikes, 12-day streak"}})
    EXPECT_EQ(ShareLine(c.level, c.share, c.hints, c.strikes, c.streak), c.line);
}

TEST(ShareLine, NeverHoldsTheWordOfAnyLevel) {
  const nlohmann::json levels = nlohmann::json::parse(qb::test::ReadBytes(std::string(QB_SOURCE_DIR) + "/content/levels.json"));
  // An empty list would let the loop below pass without checking a single word.
  ASSERT_FALSE(levels.empty());
  // Both sides are upper-cased so that case cannot hide a match; the cast to unsigned char is
  // needed because toupper is undefined for negative values other than EOF.
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string word = upper(levels[i].at("word").get<std::string>());
    // Every level number, share, hint count, strike count and streak a line can carry
    // around this level's.
    for (int strikes : {0, 1, 57, 999})
      for (int streak : {0, 3}) {
        // Level numbers start at 1, hence i + 1. The hint count cycles through 0, 1 and 2 from
        // level to level, so its three wordings take turns.
        const std::string line = upper(ShareLine(static_cast<int>(i) + 1, 0.42f, static_cast<int>(i % 3), strikes, streak));
        EXPECT_EQ(line.find(word), std::string::npos) << line << " holds " << word;
      }
  }
}
