// Driver commands, tap targets and dump keys of the day's level, the streak, the stats
// card and the share: `date YYYY-MM-DD` sets the headless local date, `tap daily`,
// `tap share`, `tap stats` and `tap stats-close` press their controls, and the dump
// reports the day's level, the streak, the counts and the line shared last.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "level/DailyController.h"
#include "level/DailyLevel.h"
#include "platform/core/Node.h"
#include "platform/services/LocalClock.h"
#include "platform/services/ShareRecorder.h"
#include "platform/ui/Button.h"
#include "ui/WindowStats.h"

namespace qb {

namespace {

std::string SetDate(Driver& d, const std::vector<std::string>& a) {
  const std::optional<LocalDate> date = a.size() == 1 ? ParseLocalDate(a[0]) : std::nullopt;
  if (!date)
    return "date expects one date YYYY-MM-DD from " + std::to_string(FIRST_DAILY_YEAR) + " to " + std::to_string(LAST_DAILY_YEAR);
  SetLocalClock* clock = d.GetRuntime().SettableClock();
  if (!clock) return "date works only in a headless run";
  LocalTime now = clock->Now();
  now.year = date->year;
  now.month = date->month;
  now.day = date->day;
  clock->Set(now);
  return "";
}

void DumpDaily(Driver& d, nlohmann::json& out) {
  Runtime& rt = d.GetRuntime();
  DailyController* daily = rt.Refs().daily;
  if (!daily) {
    for (const char* k : {"daily", "streak", "stats"}) out[k] = nullptr;
  } else {
    out["daily"] = {{"index", daily->TodayIndex()}, {"solved", daily->SolvedToday()}};
    out["streak"] = {{"current", daily->ShownStreak()}, {"best", daily->Streak().best}};
    const PlayerStats& s = daily->Stats();
    const std::optional<float> median = s.MedianNamedShare();
    out["stats"] = {
        {"levels_solved", s.LevelsSolved()},
        {"doubled_wins", s.DoubledWins()},
        {"hints_used", s.HintsUsed()},
        {"skips", s.Skips()},
        {"current_streak", daily->ShownStreak()},
        {"best_streak", daily->Streak().best},
        {"named_shares", s.NamedShares().size()},
        {"median_named_share", median ? nlohmann::json(std::round(*median * 1000.0) / 1000.0) : nlohmann::json(nullptr)},
        {"shown", rt.Refs().statsWindow && rt.Refs().statsWindow->IsShown()}};
  }
  const ShareRecorder* share = rt.Share();
  out["share_text"] = share && share->LastText() ? nlohmann::json(*share->LastText()) : nlohmann::json(nullptr);
}

}  // namespace

void RegisterDailyCommands(Driver& d) {
  d.AddCommand("date", SetDate);
  d.AddControl("daily", [](GameSceneRefs& r) { return r.daily ? NodeOf(r.daily->_card) : nullptr; });
  d.AddControl("share", [](GameSceneRefs& r) { return NodeOf(r.shareButton); });
  d.AddControl("stats", [](GameSceneRefs& r) { return NodeOf(r.statsButton); });
  d.AddControl("stats-close", [](GameSceneRefs& r) { return NodeOf(r.statsCloseButton); });
  d.AddDumpKeys(DumpDaily);
}

}  // namespace qb
