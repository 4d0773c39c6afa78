#include "platform/services/LocalClock.h"

#include <ctime>

namespace qb {

LocalTime SystemLocalClock::Now() const {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return LocalTime{};
  // A leap second reads as the last second of the day.
  const int seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + (tm.tm_sec > 59 ? 59 : tm.tm_sec);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, seconds};
}

}  // namespace qb
