// The object of the day: which level a local date offers, and the streak of days in a
// row on which the player solved it. Plain values and rules with no engine in them, so
// the same date gives every player the same level and the rules can be tested alone;
// DailyController puts them on screen and in the store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qb {

class PlayerPrefs;

struct LocalDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
};

// Days since 1970-01-01 of a civil (proleptic Gregorian) date; negative before it.
std::int64_t DayNumber(const LocalDate& date);
LocalDate DateOfDay(std::int64_t dayNumber);
// "YYYY-MM-DD", a real calendar date from FIRST_DAILY_YEAR to LAST_DAILY_YEAR.
std::optional<LocalDate> ParseLocalDate(const std::string& text);
std::string FormatLocalDate(const LocalDate& date);

// The day choice walks from a fixed first day, so the rule "never yesterday's level"
// holds for every date without a stored history; dates outside the years are clamped.
constexpr int FIRST_DAILY_YEAR = 2000;
constexpr int LAST_DAILY_YEAR = 2199;

// The level offered on a day: a fixed hash of the day number into the list, stepped on
// by one when it would give yesterday's level again. 0 for a list of one level.
int DailyLevelIndex(std::int64_t dayNumber, int levelCount);

// The streak as saved: the days in a row solved, the best run, and the last day that
// was paid (none before the first solve).
struct DailyStreak {
  int current = 0;
  int best = 0;
  std::optional<std::int64_t> lastPaidDay;

  static constexpr const char* KEY_CURRENT = "DailyStreak";
  static constexpr const char* KEY_BEST = "DailyBestStreak";
  static constexpr const char* KEY_LAST_PAID_DAY = "DailyLastPaidDay";
  // What the last-paid key holds before any day was paid: 1970-01-01, long before the
  // first day the game offers.
  static constexpr int NO_DAY = 0;

  // Solving the day's level on `today`: pays (true) only for a day later than the last
  // one paid, so a clock turned back, or a second solve on one day, pays nothing. The
  // day after the last paid one extends the run; a later day starts it again at 1.
  bool Solve(std::int64_t today);
  // The run as the player sees it on `today`: broken (0) once a whole day was missed.
  int Shown(std::int64_t today) const;
  bool SolvedOn(std::int64_t today) const { return lastPaidDay && *lastPaidDay == today; }

  // Missing keys mean no streak (a store from a build without the day's level); values
  // no build writes (negative, a best below the run, a day outside the years) are
  // repaired and the repair written back.
  static DailyStreak Load(PlayerPrefs& prefs);
  void Save(PlayerPrefs& prefs) const;
};

}  // namespace qb
