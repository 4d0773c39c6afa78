// One level played start to finish by a reference player, headless on virtual time:
// the real game scene on a one-level list, a scripted finger, and what the level
// designer needs to know about it (how long to half and nine tenths restored, how many
// strikes, how much of the object one strike reaches, how well the crumpled and the
// half-restored silhouettes match the intact one).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "level/QuorbleDataObject.h"
#include "platform/core/Result.h"

namespace qb {

class DeformationControl;
class Engine;
class Silhouettes;

enum class PlayerKind {
  Patient,   // holds still; moves the tilt on when strikes stop restoring, back when they stop landing
  Restless,  // keeps drifting the tilt and sweeping the aim from side to side
};

const char* PlayerName(PlayerKind kind);

enum class PlayMoment { Opening, Half };

struct PlayOptions {
  std::string contentDir;
  std::string scratchDir;  // a data folder of its own is made in here
  int level = 0;           // index into the content's level list
  PlayerKind player = PlayerKind::Patient;
  std::uint64_t seed = 1;
  double capSeconds = 900.0;  // game seconds after the start tap before giving up
  double stopAt = 0.9;        // restored fraction at which the run ends
  // Silhouette overlaps and pictures need a renderer; null skips them.
  Silhouettes* silhouettes = nullptr;
  std::string picturePrefix;  // "" = no pictures; else <prefix>-intact.png and so on
  // The screen the game is played on, in pixels; 0 keeps the runtime's own.
  int screenWidth = 0, screenHeight = 0;
  // Called with the renderer's view kept, when the level opens (the object crumpled)
  // and when half of it is first restored, for pictures of a tool's own.
  std::function<void(PlayMoment, Engine&, const DeformationControl&)> onMoment;
};

struct PlayResult {
  std::string word;
  double secondsTo50 = -1.0;  // -1: not reached before the cap
  double secondsTo90 = -1.0;
  double seconds = 0.0;   // game seconds played
  double restored = 0.0;  // at the end of the run
  int strikes = 0;
  double reach = 0.0;         // mean share of the vertices one of the first strikes touched
  double iouCrumpled = -1.0;  // -1: not measured
  double iouHalf = -1.0;
  double outside = -1.0;  // largest share of the silhouette outside the free band
};

// Plays one level; fails with the reason when the game cannot start.
Result<PlayResult> PlayLevel(const PlayOptions& options);

class Runtime;

// A headless game of one level, started but not booted: its data folder `dataDir` made
// afresh (debug.log and screenshots go there too), the network off, the seed given, and
// the level list cut to the one level (0-based `level`), so the game builds that level
// first. Fails, naming the list, when there is no such level.
struct OneLevelGame {
  std::unique_ptr<Runtime> runtime;
  QuorbleDataObject level;
};
Result<OneLevelGame> StartOneLevel(const std::string& contentDir, const std::string& dataDir, int level, std::uint64_t seed);

// The level list of a content folder as written (`contentDir`/levels.json): a non-empty
// JSON list, or why not, naming the file. The level tools read it for the levels' count,
// words and models before they play them through the game's own loader.
Result<nlohmann::json> ReadLevelList(const std::string& contentDir);

// Runs `job(i)` for every i in [0, count): in this process one after another when `jobs`
// is 1 or less, otherwise in forked workers, up to `jobs` at once. A GL context does not
// survive a fork, so a job makes its own renderer. A job reports success by returning
// true (a worker's output reaches the parent only through files it writes); after a
// failure no further job starts. Returns whether every job that ran succeeded.
bool ForEachInWorkers(int count, int jobs, const std::function<bool(int)>& job);

}  // namespace qb
