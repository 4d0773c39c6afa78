/*
 * Runs the day's level around the normal level flow by listening to the level controller's start
 * and end events. A card tap goes through PlayDaily to Launch, which builds the level at once or
 * leaves a waiting day that Update retries each frame. _playingDay marks the running level as the
 * day's, and OnLevelEnd uses it to decide on the bonus and the streak before it prepares the share
 * line. Date questions go through Today(), so without a clock there is no day, no level to offer
 * and a shown streak of 0.
 */
#include "level/DailyController.h"

#include "common/BonusType.h"
#include "common/GlobalData.h"
#include "deformation/TestDeform.h"
#include "economy/BaseBonus.h"
#include "economy/BonusesController.h"
#include "level/ButtonTapTopPlay.h"
#include "level/EndGameController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Node.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Require.h"
#include "platform/core/Services.h"
#include "platform/core/Strings.h"
#include "platform/services/LocalClock.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "ui/WindowStats.h"

namespace qb {

namespace {

constexpr int SECONDS_PER_DAY = 24 * 3600;

// Labels are optional, and an unchanged text is not written again, which matters because the card
// is redrawn every frame while the menu shows.
void SetText(Text* label, const std::string& text) {
  if (label && label->text != text) label->text = text;
}

std::string Percent(float share) { return std::to_string(SharePercent(share)) + "%"; }

}  // namespace

// The store has to exist, unlike the clock and the share sheet, which are checked for null where
// they are used.
PlayerPrefs& DailyController::Prefs() { return *GetServices().prefs; }

std::optional<std::int64_t> DailyController::Today() {
  const LocalClock* clock = GetServices().clock;
  if (!clock) return std::nullopt;
  const LocalTime now = clock->Now();
  return DayNumber(LocalDate{now.year, now.month, now.day});
}

void DailyController::Awake() {
  QB_REQUIRE(_manager, "DailyController._manager set by the scene builder");
  QB_REQUIRE(_endGame, "DailyController._endGame set by the scene builder");
  _streak = DailyStreak::Load(Prefs());
  _stats = PlayerStats::Load(Prefs());
  // Subscribed after the level controller's own start-up, so the designed handlers of
  // each event run first and see nothing of this.
  _manager->OnGameStart.Subscribe([this] {
    // A start that does not come from Launch ends the daily run, so a win on an ordinary level
    // cannot be paid as the day's. While Launch is building, the flag keeps this handler from
    // touching the day.
    if (!_launching) _playingDay.reset();
    if (_shareButton) _shareButton->GetNode().SetActive(false);
  });
  _manager->OnGameEnd.Subscribe([this](bool solved) { OnLevelEnd(solved); });
  if (_card) _card->onClick.Subscribe([this] { PlayDaily(); });
  if (_shareButton) {
    _shareButton->onClick.Subscribe([this] { ShareResult(); });
    _shareButton->GetNode().SetActive(false);
  }
  if (_statsWindow) _statsWindow->OnOpened.Subscribe([this] { FillStats(); });
  if (_card) _card->GetNode().SetActive(GetServices().clock != nullptr);
  // Brings the card group in line with the menu before the first frame. LateUpdate redraws only a
  // visible card, so the call after it fills the lines even when the menu is hidden.
  LateUpdate();
  RedrawCard();
}

void DailyController::LateUpdate() {
  if (!_cardGroup) return;
  // With no menu assigned the group counts as hidden.
  const bool shown = _menu && _menu->ActiveSelf();
  if (_cardGroup->ActiveSelf() != shown) _cardGroup->SetActive(shown);
  // The card's lines are drawn only while they can be seen, after this frame's changes
  // (a launch, a win, the clock), not on every frame of play behind it.
  if (shown) RedrawCard();
}

void DailyController::Update() {
  if (_waitingDay) {
    // _waitingDay is set only by way of PlayDaily, which has already refused an empty level list,
    // so this index points at a real level. A wait that runs past midnight is dropped, because
    // Today() no longer equals the waiting day.
    const int index = DailyLevelIndex(*_waitingDay, _manager->LevelsCount());
    // The player went on meanwhile (the start tap, a window): the wait is over.
    if (!_card || !_card->GetNode().ActiveInHierarchy() || Today() != _waitingDay)
      _waitingDay.reset();
    else if (_manager->levels[static_cast<std::size_t>(index)].ModelReady())
      Launch(*_waitingDay);
  }
}

int DailyController::TodayIndex() {
  const std::optional<std::int64_t> today = Today();
  if (!today) return 0;
  // DailyLevelIndex walks day by day from the year 2000, which is thousands of steps, and the
  // visible card asks for the index every frame. The result is therefore kept until the date
  // changes.
  if (_indexDay != today) {
    _indexDay = today;
    _index = DailyLevelIndex(*today, _manager->LevelsCount());
  }
  return _index;
}

bool DailyController::SolvedToday() {
  const std::optional<std::int64_t> today = Today();
  return today && _streak.SolvedOn(*today);
}

int DailyController::ShownStreak() {
  const std::optional<std::int64_t> today = Today();
  return today ? _streak.Shown(*today) : 0;
}

void DailyController::PlayDaily() {
  const std::optional<std::int64_t> today = Today();
  // DailyLevelIndex gives 0 for an empty list too, so the count must be checked here before Launch
  // uses the index on the levels.
  if (!today || _manager->LevelsCount() == 0) return;
  Launch(*today);
}

void DailyController::Launch(std::int64_t day) {
  const int index = DailyLevelIndex(day, _manager->LevelsCount());
  // Cleared first so that Update does not launch the same day again; only the branch for a model
  // that is not ready sets it back.
  _waitingDay.reset();
  if (!_manager->levels[static_cast<std::size_t>(index)].ModelReady()) {
    Log("[Daily] Level " + std::to_string(index + 1) + " is on its way: it starts once it is in");
    _waitingDay = day;
    return;
  }
  // The flag covers just the build, so a start event raised inside it is not taken for an ordinary
  // level. _playingDay is set only after the build succeeds; a failed one returns without starting
  // anything.
  _launching = true;
  const bool built = _manager->CreateOutOfOrder(index);
  _launching = false;
  if (!built) return;
  _playingDay = day;
  Log("[Daily] Playing level " + std::to_string(index + 1) + " of " + FormatLocalDate(DateOfDay(day)));
  // The same tap the start button gives, so the ad gate's clock and the guide see it.
  if (_startButton) _startButton->OnTapPressed();
}

void DailyController::OnLevelEnd(bool solved) {
  int hints = 0;
  // Counts kinds of hint, not uses: a bomb and a lamp give 2, and the bomb alone gives 1.
  if (_bonuses)
    for (BonusType type : {BonusType::Bomb, BonusType::Lamp})
      if (const BaseBonus* b = _bonuses->GetBonusByType(type); b && b->IsUsed()) ++hints;
  const float restored = _endGame->RestoreProgress();
  // The multiplier can be 2 on a skipped level as well, since EndGame works it out without looking
  // at the outcome, so a doubled win also needs solved.
  _stats.RecordLevel(Prefs(), solved, solved && _endGame->Multiplier() == 2, hints, restored);

  if (solved && _playingDay) {
    // Judged by the day the level was offered for, not by the clock now, so a level begun before
    // midnight and solved after it still counts for its own day.
    if (_streak.Solve(*_playingDay)) {
      _streak.Save(Prefs());
      // Before the end window opens, so its count-up shows and pays the bonus too.
      _endGame->AddVictoryMoney(dailyBonusMoney);
      Log("[Daily] Solved: +" + std::to_string(dailyBonusMoney) + " coins, streak " + std::to_string(_streak.current));
    } else {
      // Solve refuses only when a paid day exists, so lastPaidDay holds a value here.
      Log("[Daily] Already paid for " + FormatLocalDate(DateOfDay(*_streak.lastPaidDay)) + ": no bonus");
    }
  }
  if (solved) {
    const int level = GlobalData::CurrentLevelIndex(Prefs()) + 1;
    const int strikes = _deform ? _deform->StrikeCount() : 0;
    // Built after Solve, so the line already carries the extended streak.
    _shareText = ShareLine(level, restored, hints, strikes, ShownStreak());
  }
  // A skip hides the button, although _shareText still holds the last win's line.
  if (_shareButton) _shareButton->GetNode().SetActive(solved);
  RedrawCard();
}

void DailyController::ShareResult() {
  if (!_shareText) return;
  if (ShareSheet* share = GetServices().share) share->Share(*_shareText);
}

void DailyController::RedrawCard() {
  const LocalClock* clock = GetServices().clock;
  if (!clock || !_card) return;
  const LocalTime now = clock->Now();
  // Seconds until local midnight. At 21:30:00 secondsOfDay is 77400, which leaves 9000, shown as 2
  // h and 30 m. Seconds are cut off, so the last minute of the day reads 0 h 0 m.
  const int left = SECONDS_PER_DAY - now.secondsOfDay;
  const Strings& strings = GetStrings();
  const std::string next =
      strings.Format("daily.next", {{"h", std::to_string(left / 3600)}, {"m", std::to_string(left % 3600 / 60)}});
  // Waiting comes before solved, so a tap on an already solved day still shows that its level is
  // loading.
  SetText(_cardLevel, _waitingDay     ? strings.Get("daily.loading")
                      : SolvedToday() ? strings.Get("daily.solved")
                                      : strings.Format("daily.play", {{"n", std::to_string(TodayIndex() + 1)}}));
  SetText(_cardNext, next);
  SetText(_cardStreak,
          strings.Format("daily.streak", {{"n", std::to_string(ShownStreak())}, {"best", std::to_string(_streak.best)}}));
}

void DailyController::FillStats() {
  const std::optional<float> median = _stats.MedianNamedShare();
  // The values stand in StatRow order and are matched to the labels by position alone, so a new
  // row needs its place in both lists. The median shows a dash while there is none.
  const std::array<std::string, STAT_ROWS> values{std::to_string(_stats.LevelsSolved()),
                                                  std::to_string(_stats.DoubledWins()),
                                                  std::to_string(_stats.HintsUsed()),
                                                  std::to_string(_stats.Skips()),
                                                  std::to_string(ShownStreak()),
                                                  std::to_string(_streak.best),
                                                  median ? Percent(*median) : std::string("-")};
  for (std::size_t i = 0; i < values.size(); ++i) SetText(_statValues[i], values[i]);
}

}  // namespace qb
