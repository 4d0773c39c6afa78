// The one runner of the scenario tests (tests/scenarios, economy/, ads/): a launch of the
// built game on a script, with what it printed and what it left in its data folder (the
// debug log and the analytics lines). A returning player is one launch that starts the
// first level (so the first-level guide is seen and done), then the script on the same
// data folder.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/services/ScratchDir.h"

namespace qb::test {

struct ScenarioRun : GameResult {
  std::vector<nlohmann::json> analytics;  // the lines of analytics.jsonl
  std::string log;                        // debug.log
};

inline ScenarioRun PlayScenario(const GameLaunch& launch) {
  ScenarioRun r;
  static_cast<GameResult&>(r) = RunGame(launch);
  std::istringstream events(ReadBytes(launch.dataDir + "/analytics.jsonl"));
  for (std::string line; std::getline(events, line);) r.analytics.push_back(nlohmann::json::parse(line));
  r.log = ReadBytes(launch.dataDir + "/debug.log");
  return r;
}

// The second launch's dumps, or nothing if either launch failed.
inline std::vector<nlohmann::json> PlayReturning(const ScratchDir& scratch, std::uint64_t seed, const std::string& script) {
  GameLaunch launch;
  launch.dataDir = scratch / "data";
  launch.workDir = scratch.Path();
  launch.seed = seed;
  launch.script = "frames 2\ntap start\nquit\n";
  const GameResult first = RunGame(launch);
  EXPECT_TRUE(first.ExitedWith(0)) << first.Describe();
  launch.script = script;
  const GameResult r = RunGame(launch);
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  return r.dumps;
}

// One more launch on the scenario's data folder (scratch/data), from the working folder
// `workDir`: how a player comes back to a store an earlier launch, or the test, left.
inline GameResult LaunchAgain(const ScratchDir& scratch, const std::string& workDir, std::uint64_t seed,
                              const std::string& script) {
  GameLaunch launch;
  launch.dataDir = scratch / "data";
  launch.workDir = workDir;
  launch.seed = seed;
  launch.script = script;
  return RunGame(launch);
}

}  // namespace qb::test
