// What the stats card shows and the share line says: the player's counts over every
// launch (levels solved, doubled wins, hints used, skips) and a bounded record of the
// restored share at which each solved object was named, kept in the preferences store
// and written at every change. Plain values; DailyController feeds it from the level's
// end.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qb {

class PlayerPrefs;

class PlayerStats {
 public:
  static constexpr const char* KEY_LEVELS_SOLVED = "StatsLevelsSolved";
  static constexpr const char* KEY_DOUBLED_WINS = "StatsDoubledWins";
  static constexpr const char* KEY_HINTS_USED = "StatsHintsUsed";
  static constexpr const char* KEY_SKIPS = "StatsSkips";
  // The named shares in thousandths, oldest first, comma-separated: "340,515,90".
  static constexpr const char* KEY_NAMED_SHARES = "StatsNamedShares";
  // An odd count, so a full record has one middle value.
  static constexpr std::size_t NAMED_SHARES_KEPT = 101;

  // Missing keys are zero counts and an empty record (a store from an older build);
  // values no build writes (negative counts, entries that are not thousandths) are
  // dropped to what can be read and the repair written back.
  static PlayerStats Load(PlayerPrefs& prefs);

  // A level ended: solved or skipped, doubled or not, the hints it used and the share
  // restored when it ended. Each change is written at once.
  void RecordLevel(PlayerPrefs& prefs, bool solved, bool doubled, int hints, float restoredShare);

  int LevelsSolved() const { return _levelsSolved; }
  int DoubledWins() const { return _doubledWins; }
  int HintsUsed() const { return _hintsUsed; }
  int Skips() const { return _skips; }
  const std::vector<int>& NamedShares() const { return _namedShares; }
  // The middle of the record (the mean of the two middles of an even count), 0 to 1;
  // none before the first solve.
  std::optional<float> MedianNamedShare() const;

 private:
  void SaveShares(PlayerPrefs& prefs) const;
  int _levelsSolved = 0;
  int _doubledWins = 0;
  int _hintsUsed = 0;
  int _skips = 0;
  std::vector<int> _namedShares;  // thousandths, oldest first
};

// A share in whole percent, as the player reads it: 0.345 is 35 (half away from zero).
int SharePercent(float share);

// The line a player shares after a win: the level's number, the share restored when the
// object was named, the hints and strikes it took and the day streak when there is one.
// It never names the object.
std::string ShareLine(int levelNumber, float namedShare, int hints, int strikes, int streak);

}  // namespace qb
