// Follows the level controller's level starts and ends and reports them as the
// "level_start" and "level_finish" analytics events, with the level's saved counters,
// how long it took and how much of the object was restored.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace qb {

class LevelFlow;
class LevelResult;
class PlayerPrefs;

class GameAnalyticsController : public Component {
 public:
  // Authored.
  LevelFlow* _manager = nullptr;
  LevelResult* _endGameController = nullptr;

  // Called first of all by the level controller, so that the level-start report is the
  // first handler of OnGameStart.
  void Init();

  int LevelProgress() const { return level_progress; }

 private:
  void StartLevel();
  void SendLevelStartEvent();
  void SendLevelFinishEvent(bool IsWin);
  PlayerPrefs& Prefs() const;

  int level_num = 0;
  std::string level_name;
  const std::string level_diff = "medium";
  const bool level_random = false;
  const std::string level_type = "normal";
  const std::string game_mode = "classic";
  int level_progress = 100;
  float level_start_time = 0.0f;
};

}  // namespace qb
