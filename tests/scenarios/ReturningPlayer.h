// A scenario played as a returning player: one launch that starts the first level (so
// the first-level guide is seen and done), then the script on the same data folder, both
// with the seed given. The second launch's dumps, or nothing if either launch failed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/services/ScratchDir.h"

namespace qb::test {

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

}  // namespace qb::test
