// The payload of "level_finish": the level's start fields, then how it ended.
#pragma once

#include <string>
#include <utility>

#include "analytics/LevelStartEvent.h"

namespace qb {

class LevelFinishEvent : public LevelStartEvent {
 public:
  LevelFinishEvent(int level_number, std::string level_name, int level_count, std::string level_diff, int level_loop,
                   bool level_random, std::string level_type, std::string game_mode, std::string result, int time, int progress,
                   int adsContinue)
      : LevelStartEvent(level_number, std::move(level_name), level_count, std::move(level_diff), level_loop, level_random,
                        std::move(level_type), std::move(game_mode)),
        result(std::move(result)),
        time(time),
        progress(progress),
        adsContinue(adsContinue) {}

  std::string result;  // "win" or "leave"
  int time;            // whole seconds since the level's start event
  int progress;        // restored fraction in percent, truncated
  int adsContinue;
};

}  // namespace qb
