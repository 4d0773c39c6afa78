/*
 * Init subscribes to the level controller's start and end events. StartLevel refreshes the level
 * number, name and start time held in the fields, raises the saved level count and sends the start
 * event. The finish event reuses those fields, so it describes the level of the latest StartLevel.
 */
#include "analytics/GameAnalyticsController.h"

#include "analytics/LevelFinishEvent.h"
#include "analytics/LevelStartEvent.h"
#include "analytics/MetricaManager.h"
#include "common/GlobalData.h"
#include "common/LevelFlow.h"
#include "common/LevelResult.h"
#include "common/Saturating.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

namespace qb {

namespace {
constexpr const char* LEVEL_NAME_SUFFIX = "_level";
}  // namespace

// The preferences service must be in place before the first level event, since each handler reads
// the saved counters through it.
PlayerPrefs& GameAnalyticsController::Prefs() const { return *GetServices().prefs; }

void GameAnalyticsController::Init() {
  if (!_manager) {
    Log("[Game Analytics] No level controller to follow: level events are off");
    return;
  }
  _manager->OnGameStart.Subscribe([this] { StartLevel(); });
  _manager->OnGameEnd.Subscribe([this](bool IsWin) { SendLevelFinishEvent(IsWin); });
}

void GameAnalyticsController::StartLevel() {
  PlayerPrefs& prefs = Prefs();
  level_num = GlobalData::CurrentLevelIndex(prefs);
  // Counted even when the event is then dropped for lack of a network.
  GlobalData::SetGlobalLevelCount(prefs, SaturatingAdd(GlobalData::GlobalLevelCount(prefs), 1));
  // Index 3 gives the name "3_level".
  level_name = std::to_string(level_num) + LEVEL_NAME_SUFFIX;
  level_start_time = GetTime().time;
  // Comes last because the event reads the fields set above and the count just saved.
  SendLevelStartEvent();
}

void GameAnalyticsController::SendLevelStartEvent() {
  PlayerPrefs& prefs = Prefs();
  LevelStartEvent record(level_num, level_name, GlobalData::GlobalLevelCount(prefs), level_diff,
                         GlobalData::GlobalLevelsLoopCount(prefs), level_random, level_type, game_mode);
  MetricaManager::SendLevelStartEvent(record);
}

void GameAnalyticsController::SendLevelFinishEvent(bool IsWin) {
  PlayerPrefs& prefs = Prefs();
  // In single precision, as the fraction itself is: 0.29 gives 29, not 28.
  float restored = _endGameController ? _endGameController->RestoreProgress() : 0.0f;
  // The cast truncates, so a nearly finished 0.996 is reported as 99. Without a result controller
  // the progress is 0.
  level_progress = static_cast<int>(restored * 100.0f);
  // A start at 10.5 and an end at 42.25 give 31.75, reported as 31 seconds.
  int seconds = static_cast<int>(GetTime().time - level_start_time);
  // Any end that is not a win is reported as "leave".
  LevelFinishEvent record(level_num, level_name, GlobalData::GlobalLevelCount(prefs), level_diff,
                          GlobalData::GlobalLevelsLoopCount(prefs), level_random, level_type, game_mode, IsWin ? "win" : "leave",
                          seconds, level_progress, 0);
  MetricaManager::SendLevelFinishEvent(record);
}

}  // namespace qb
