// The payload of "level_start": which level of the list starts, and the saved counters.
// The field names are the JSON keys.
#pragma once

#include <string>
#include <utility>

namespace qb {

class LevelStartEvent {
 public:
  LevelStartEvent(int level_number, std::string level_name, int level_count, std::string level_diff, int level_loop,
                  bool level_random, std::string level_type, std::string game_mode)
      : level_number(level_number),
        level_name(std::move(level_name)),
        level_count(level_count),
        level_diff(std::move(level_diff)),
        level_loop(level_loop),
        level_random(level_random),
        level_type(std::move(level_type)),
        game_mode(std::move(game_mode)) {}
  virtual ~LevelStartEvent() = default;

  int level_number;
  std::string level_name;
  int level_count;
  std::string level_diff;
  int level_loop;
  bool level_random;
  std::string level_type;
  std::string game_mode;
};

}  // namespace qb
