// The day's level and the streak: the same date gives the same level, no two days in a
// row give the same one (across month and year ends), dates read and round-trip, and the
// streak is kept by the next day, broken by a missed one and never paid twice, whatever
// the clock does; a store from an older build or with values no build writes reads sanely.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "level/DailyLevel.h"
#include "platform/core/MemoryPrefs.h"

using namespace qb;

namespace {

std::int64_t Day(const char* text) {
  const std::optional<LocalDate> d = ParseLocalDate(text);
  EXPECT_TRUE(d) << text;
  return d ? DayNumber(*d) : 0;
}

constexpr int LEVELS = 60;

}  // namespace

TEST(DailyLevel, DayNumbersAreTheCalendarsAndRoundTrip) {
  struct Case {
    const char* date;
    std::int64_t day;
  };
  for (const Case& c : {Case{"2000-01-01", 10957}, Case{"2000-02-29", 11016}, Case{"2000-03-01", 11017},
                        Case{"2026-12-31", 20818}, Case{"2027-01-01", 20819}, Case{"2100-03-01", 47541}}) {
    EXPECT_EQ(Day(c.date), c.day) << c.date;
    EXPECT_EQ(FormatLocalDate(DateOfDay(c.day)), c.date);
  }
}

TEST(DailyLevel, ParseRefusesWhatIsNoDate) {
  for (const char* bad : {"", "2027-1-05", "2027/01/05", "2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-04-31",
                          "1999-12-31", "2200-01-01", "2027-01-05x", "abcd-ef-gh"})
    EXPECT_FALSE(ParseLocalDate(bad)) << bad;
  EXPECT_TRUE(ParseLocalDate("2028-02-29"));
}

TEST(DailyLevel, SameDateSameLevelAndInTheList) {
  for (const char* date : {"2027-01-05", "2031-07-19", "2000-01-01", "2199-12-31"}) {
    const int index = DailyLevelIndex(Day(date), LEVELS);
    EXPECT_EQ(DailyLevelIndex(Day(date), LEVELS), index) << date;
    EXPECT_GE(index, 0);
    EXPECT_LT(index, LEVELS);
  }
  EXPECT_EQ(DailyLevelIndex(Day("2027-01-05"), 1), 0);
}

TEST(DailyLevel, NeverTheSameLevelTwoDaysRunning) {
  // Month ends, a leap day, year ends and a century's: each day against the one before.
  for (const char* date : {"2027-01-31", "2027-02-28", "2027-03-01", "2028-02-29", "2028-03-01", "2026-12-31", "2027-01-01",
                           "2099-12-31", "2100-01-01", "2100-03-01"}) {
    const std::int64_t day = Day(date);
    EXPECT_NE(DailyLevelIndex(day, LEVELS), DailyLevelIndex(day - 1, LEVELS)) << date;
  }
  // Every pair of days of more than a year, with lists small enough for the hash to repeat.
  for (int count : {2, 3, 60}) {
    int previous = DailyLevelIndex(Day("2026-01-01") - 1, count);
    int spread = 0;
    for (std::int64_t day = Day("2026-01-01"); day < Day("2027-03-01"); ++day) {
      const int index = DailyLevelIndex(day, count);
      ASSERT_NE(index, previous) << FormatLocalDate(DateOfDay(day)) << " of " << count;
      spread |= 1 << (index % 30);
      previous = index;
    }
    EXPECT_EQ(spread, count >= 30 ? (1 << 30) - 1 : (1 << count) - 1) << "every level is offered some day";
  }
}

TEST(DailyStreak, KeptByTheNextDayBrokenByAMissedOne) {
  DailyStreak s;
  EXPECT_EQ(s.Shown(Day("2027-01-05")), 0);
  EXPECT_TRUE(s.Solve(Day("2027-01-30")));
  EXPECT_TRUE(s.Solve(Day("2027-01-31")));
  EXPECT_TRUE(s.Solve(Day("2027-02-01")));  // across the month's end
  EXPECT_EQ(s.current, 3);
  EXPECT_EQ(s.Shown(Day("2027-02-02")), 3) << "today's level may still be solved";
  EXPECT_EQ(s.Shown(Day("2027-02-03")), 0) << "a whole day missed";
  EXPECT_TRUE(s.Solve(Day("2027-02-03")));
  EXPECT_EQ(s.current, 1);
  EXPECT_EQ(s.best, 3);
}

TEST(DailyStreak, AClockGoingBackwardsPaysNothing) {
  DailyStreak s;
  ASSERT_TRUE(s.Solve(Day("2027-01-05")));
  EXPECT_FALSE(s.Solve(Day("2027-01-05"))) << "a second solve on the same day";
  EXPECT_FALSE(s.Solve(Day("2027-01-04"))) << "the day before";
  EXPECT_FALSE(s.Solve(Day("2026-06-01")));
  EXPECT_EQ(s.current, 1);
  EXPECT_EQ(*s.lastPaidDay, Day("2027-01-05"));
  EXPECT_TRUE(s.Solve(Day("2027-01-06")));
  EXPECT_EQ(s.current, 2);
}

TEST(DailyStreak, SavedAndReadBackAnOlderStoreHasNone) {
  MemoryPrefs prefs;
  DailyStreak fresh = DailyStreak::Load(prefs);
  EXPECT_EQ(fresh.current, 0);
  EXPECT_EQ(fresh.best, 0);
  EXPECT_FALSE(fresh.lastPaidDay);
  EXPECT_FALSE(prefs.HasKey(DailyStreak::KEY_CURRENT)) << "reading writes nothing to a clean store";

  fresh.Solve(Day("2027-01-05"));
  fresh.Save(prefs);
  const DailyStreak back = DailyStreak::Load(prefs);
  EXPECT_EQ(back.current, 1);
  EXPECT_EQ(back.best, 1);
  EXPECT_EQ(back.lastPaidDay, fresh.lastPaidDay);
}

TEST(DailyStreak, ValuesNoBuildWritesAreRepaired) {
  struct Case {
    const char* name;
    int current, best, lastDay;
    int wantCurrent, wantBest;
    bool wantDay;
  };
  const int day = static_cast<int>(Day("2027-01-05"));
  for (const Case& c :
       {Case{"negative run", -4, 2, day, 0, 2, true}, Case{"best below the run", 5, 1, day, 5, 5, true},
        Case{"a day before the first", 3, 3, -7, 0, 3, false}, Case{"a day past the last", 3, 3, INT_MAX, 0, 3, false},
        Case{"a run with no day", 2, 2, DailyStreak::NO_DAY, 0, 2, false}}) {
    MemoryPrefs prefs;
    prefs.SetInt(DailyStreak::KEY_CURRENT, c.current);
    prefs.SetInt(DailyStreak::KEY_BEST, c.best);
    prefs.SetInt(DailyStreak::KEY_LAST_PAID_DAY, c.lastDay);
    const DailyStreak s = DailyStreak::Load(prefs);
    EXPECT_EQ(s.current, c.wantCurrent) << c.name;
    EXPECT_EQ(s.best, c.wantBest) << c.name;
    EXPECT_EQ(s.lastPaidDay.has_value(), c.wantDay) << c.name;
    // Written back: the next launch reads the repaired values as they are.
    const DailyStreak again = DailyStreak::Load(prefs);
    EXPECT_EQ(again.current, s.current) << c.name;
    EXPECT_EQ(prefs.GetInt(DailyStreak::KEY_CURRENT, 99), s.current) << c.name;
  }
}

TEST(DailyStreak, ARunAtTheIntLimitSaturates) {
  DailyStreak s;
  s.current = INT_MAX;
  s.best = INT_MAX;
  s.lastPaidDay = Day("2027-01-05");
  ASSERT_TRUE(s.Solve(Day("2027-01-06")));
  EXPECT_EQ(s.current, INT_MAX);
}
