/*
 * Turns calendar dates into plain day numbers and back, and builds the daily rules on those
 * numbers. With consecutive days one apart, the level choice can step from day to day and the
 * streak can compare days by subtraction. DailyLevelIndex derives its answer from the date and the
 * level count alone, while DailyStreak keeps its state in the store through Load and Save.
 */
#include "level/DailyLevel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/Saturating.h"
#include "platform/core/PlayerPrefs.h"

namespace qb {

namespace {

// The civil-date arithmetic of Howard Hinnant's public-domain days_from_civil and
// civil_from_days: eras of 400 years, each the same length.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end, so January and February
  // belong to the year before. For 2000-01-01 y becomes 1999, era 4, yoe 399, doy 306 and doe
  // 146037, and the result is 10957.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted first to round down and keep yoe
  // within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : DAYS[m - 1];
}

// A fixed mix of the day number (splitmix64's finaliser): the same on every build and
// platform, and neighbouring days land far apart.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The remainder is taken unsigned, so the index cannot be negative; count must be above zero.
int RawIndex(std::int64_t day, int count) {
  return static_cast<int>(Mix(static_cast<std::uint64_t>(day)) % static_cast<std::uint64_t>(count));
}

std::int64_t FirstDay() { return DaysFromCivil(FIRST_DAILY_YEAR, 1, 1); }
std::int64_t LastDay() { return DaysFromCivil(LAST_DAILY_YEAR, 12, 31); }

}  // namespace

std::int64_t DayNumber(const LocalDate& date) {
  return DaysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
}

// The inverse of DaysFromCivil. Day 10957 gives doe 146037, yoe 399, doy 306 and mp 10, which is
// January 1 with the year moved on from 1999 to 2000.
LocalDate DateOfDay(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return LocalDate{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

std::optional<LocalDate> ParseLocalDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Checking each digit first keeps signs and spaces out and means std::stoi cannot throw on these
  // pieces.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  const LocalDate d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
  // The month range is tested before DaysInMonth, which uses the month as an array index. A date
  // such as 2023-02-30 has the right shape but fails on its day.
  if (d.year < FIRST_DAILY_YEAR || d.year > LAST_DAILY_YEAR || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string FormatLocalDate(const LocalDate& date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buf;
}

int DailyLevelIndex(std::int64_t dayNumber, int levelCount) {
  if (levelCount <= 1) return 0;
  const std::int64_t target = std::clamp(dayNumber, FirstDay(), LastDay());
  // One walk a run is enough: the menu asks for the same day, or the next, every frame.
  int index = RawIndex(FirstDay(), levelCount);
  for (std::int64_t day = FirstDay() + 1; day <= target; ++day) {
    int pick = RawIndex(day, levelCount);
    // Compares with yesterday's final pick, not its raw hash, which is why the whole walk is
    // needed. With 5 levels and yesterday at 4, a raw 4 wraps round to 0.
    if (pick == index) pick = (pick + 1) % levelCount;
    index = pick;
  }
  return index;
}

bool DailyStreak::Solve(std::int64_t today) {
  if (lastPaidDay && today <= *lastPaidDay) return false;
  // With day 100 paid and a run of 3, day 101 makes it 4 and day 103 makes it 1.
  current = lastPaidDay && today == *lastPaidDay + 1 ? SaturatingAdd(current, 1) : 1;
  best = std::max(best, current);
  lastPaidDay = today;
  return true;
}

int DailyStreak::Shown(std::int64_t today) const {
  if (!lastPaidDay) return 0;
  // After day 100 the run still shows on day 101, when it can be extended, and drops to 0 from day
  // 102.
  return today - *lastPaidDay > 1 ? 0 : current;
}

DailyStreak DailyStreak::Load(PlayerPrefs& prefs) {
  DailyStreak s;
  s.current = prefs.GetInt(KEY_CURRENT, 0);
  s.best = prefs.GetInt(KEY_BEST, 0);
  const int stored = prefs.GetInt(KEY_LAST_PAID_DAY, NO_DAY);
  bool repaired = false;
  if (stored != NO_DAY) {
    if (stored < FirstDay() || stored > LastDay())
      repaired = true;
    else
      s.lastPaidDay = stored;
  }
  // A run needs its last paid day, so a rejected day clears the run as well. This comes before the
  // check on best, so a bad run cannot raise the record: a run of 9 without a day and a best of 4
  // load as 0 and 4.
  if (s.current < 0 || (s.current > 0 && !s.lastPaidDay)) {
    s.current = 0;
    repaired = true;
  }
  if (s.best < s.current) {
    s.best = s.current;
    repaired = true;
  }
  if (repaired) s.Save(prefs);
  return s;
}

void DailyStreak::Save(PlayerPrefs& prefs) const {
  prefs.SetInt(KEY_CURRENT, current);
  prefs.SetInt(KEY_BEST, best);
  prefs.SetInt(KEY_LAST_PAID_DAY, lastPaidDay ? static_cast<int>(*lastPaidDay) : NO_DAY);
}

}  // namespace qb
