// The day's level, the streak, the stats and the share, on screen: the menu's card that
// offers the day's level with the time until the next one and the streak, a tap on it
// that plays that level through the level controller, the day's bonus and the streak
// when it is solved, the player's counts at each level's end, the stats card's values,
// and the end window's share button with its spoiler-free line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "economy/EconomyTuning.h"
#include "level/DailyLevel.h"
#include "level/PlayerStats.h"
#include "platform/core/Component.h"

namespace qb {

class QuorbleManager;
class EndGameController;
class BonusesController;
class TestDeform;
class ButtonTapTopPlay;
class Button;
class Text;
class WindowStats;
class PlayerPrefs;
class Node;

class DailyController : public Component {
 public:
  static constexpr const char* STATS_WINDOW = "stats";
  // The stats card's rows, in the order they stand.
  enum StatRow {
    ROW_LEVELS_SOLVED,
    ROW_DOUBLED_WINS,
    ROW_HINTS_USED,
    ROW_SKIPS,
    ROW_STREAK,
    ROW_BEST_STREAK,
    ROW_MEDIAN_NAMED,
    STAT_ROWS
  };

  // Authored. The level controller and its result keeper are required; the rest are
  // optional (a scene built for one subsystem leaves them out).
  QuorbleManager* _manager = nullptr;
  EndGameController* _endGame = nullptr;
  BonusesController* _bonuses = nullptr;
  TestDeform* _deform = nullptr;
  ButtonTapTopPlay* _startButton = nullptr;
  Node* _cardGroup = nullptr;  // shown while `_menu` is
  Node* _menu = nullptr;
  Button* _card = nullptr;  // the menu's card; its click plays the day's level
  Text* _cardLevel = nullptr;
  Text* _cardNext = nullptr;
  Text* _cardStreak = nullptr;
  Button* _shareButton = nullptr;  // on the end window, shown after a win
  WindowStats* _statsWindow = nullptr;
  std::array<Text*, STAT_ROWS> _statValues{};
  int dailyBonusMoney = DAILY_BONUS_MONEY;

  void Awake() override;
  void Update() override;
  // After the frame's routines and callbacks, so the card shows in the frame the menu does.
  void LateUpdate() override;

  // The card's tap: builds the day's level and starts it as the start button would.
  void PlayDaily();
  // The share button's tap: hands the last win's line to the platform's share.
  void ShareResult();

  // Today's level and whether it has been paid today, the streak as shown today, the
  // counts: for the driver and the views.
  int TodayIndex();
  bool SolvedToday();
  int ShownStreak();
  const DailyStreak& Streak() const { return _streak; }
  const PlayerStats& Stats() const { return _stats; }
  bool PlayingDaily() const { return _playingDay.has_value(); }
  // The line the share button hands on, once a level has been won this launch.
  const std::optional<std::string>& ShareText() const { return _shareText; }

 private:
  PlayerPrefs& Prefs();
  // The local day now, or none where the platform has no clock.
  std::optional<std::int64_t> Today();
  void OnLevelEnd(bool solved);
  void Launch(std::int64_t day);
  void RedrawCard();
  void FillStats();

  DailyStreak _streak;
  PlayerStats _stats;
  // Set while the day's level is being played: the day it was offered for.
  std::optional<std::int64_t> _playingDay;
  bool _launching = false;
  // A tap on the card whose level's model was not in yet (the page fetches them after
  // the start): the level is played as soon as it is, if the menu still waits.
  std::optional<std::int64_t> _waitingDay;
  std::optional<std::string> _shareText;
  // The day choice walks from a fixed first day: asked once per day.
  std::optional<std::int64_t> _indexDay;
  int _index = 0;
  std::string _lastNext;
};

}  // namespace qb
