// The device's local date and time of day, as the player's calendar reads it: the day's
// level changes at local midnight. Read through this interface so a headless run can
// set the date (the driver's `date`) and never depends on the wall clock.
#pragma once

namespace qb {

struct LocalTime {
  int year = 2000;
  int month = 1;         // 1 to 12
  int day = 1;           // 1 to 31
  int secondsOfDay = 0;  // 0 to 86399
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTime Now() const = 0;
};

// The system's local time (the window and the page: the browser's time zone).
class SystemLocalClock : public LocalClock {
 public:
  LocalTime Now() const override;
};

// A clock that says what it was set to: noon of a date unless told otherwise. Headless
// runs use it, so a seeded run gives the same day's level on every machine.
class SetLocalClock : public LocalClock {
 public:
  explicit SetLocalClock(LocalTime now) : _now(now) {}
  LocalTime Now() const override { return _now; }
  void Set(LocalTime now) { _now = now; }

 private:
  LocalTime _now;
};

}  // namespace qb
