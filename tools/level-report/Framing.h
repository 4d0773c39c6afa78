// Whether a level's object is seen whole and can be struck where it is seen, on every
// screen the game is played on: the real game scene on a one-level list, posed at every
// tilt, sweep and turn of the object, crumpled and intact, with nothing rendered (the
// object is rasterised from its own triangles into the screen's free play area).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace qb {

struct ScreenSize {
  int width = 0, height = 0;
};

// The phones upright (small to tall, one at three device pixels a point), a tablet
// upright, a phone on its side and a desktop window.
const std::vector<ScreenSize>& AllScreenSizes();
// The tallest and the widest of them, for the test command's quick check.
const std::vector<ScreenSize>& QuickScreenSizes();

struct FramingOptions {
  std::string contentDir;
  std::string scratchDir;  // a data folder of its own is made in here
  int level = 0;
  std::vector<ScreenSize> sizes;
  bool reach = true;  // also pose the aim over the whole tilt x sweep grid
};

struct FramingResult {
  // Per size, in the order asked: the largest share of the object's screen area, over
  // every pose, outside the free play area (off screen, under the top bar, the answer
  // row, the keys or a side button).
  std::vector<double> outside;
  // Per size: whether the hammer at rest shows below the top bar in the opening view at
  // some tilt.
  std::vector<bool> hammerInView;
  // The aim over the grid (tilt x sweep x turns of the object): poses where no strike
  // lands, and landings not on the surface seen there.
  int aims = 0, missed = 0, unseen = 0;
  // Of the surface seen in the opening view (vertices, crumpled), the share within a
  // brush of some landing; -1 when not measured.
  double reachable = -1.0;
};

Result<FramingResult> CheckFraming(const FramingOptions& options);

// The report's side of it: a worker leaves a level's result in a file of the scratch
// folder, the parent reads it back, judges it and prints the table.
constexpr double FRAMING_OUTSIDE_MOST = 0.03;  // of the object's screen area
constexpr double REACHABLE_LEAST = 0.95;       // of the surface seen in the opening view
Result<void> SaveFraming(const std::string& scratchDir, int level, const FramingResult& result);
Result<FramingResult> LoadFraming(const std::string& scratchDir, int level);
// What is wrong with a level's result, one line per fault.
std::vector<std::string> FramingFaults(const FramingResult& result, const std::vector<ScreenSize>& sizes);
// The table of the levels' results (word per level alongside) and the reach's spread.
std::string FramingTable(const std::vector<std::string>& words, const std::vector<int>& levels,
                         const std::vector<FramingResult>& results, const std::vector<ScreenSize>& sizes);

}  // namespace qb
