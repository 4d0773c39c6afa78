/*
 * Turns ended levels into lasting counters and a short record of shares, and words them for
 * display. Load reads the store and repairs what it cannot use, RecordLevel then changes memory
 * and store together, and the median is worked out from memory alone. Shares are floats from 0 to
 * 1 at the edges but whole thousandths inside, so the saved text reads back exactly.
 */
#include "level/PlayerStats.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/Saturating.h"
#include "platform/core/PlayerPrefs.h"

namespace qb {

namespace {

constexpr int THOUSANDTHS = 1000;

// A counter as found: a negative count is no count at all.
int LoadCount(PlayerPrefs& prefs, const char* key) {
  const int v = prefs.GetInt(key, 0);
  if (v >= 0) return v;
  prefs.SetInt(key, 0);
  return 0;
}

void Count(PlayerPrefs& prefs, const char* key, int& counter, int by) {
  if (by == 0) return;
  counter = SaturatingAdd(counter, by);
  prefs.SetInt(key, counter);
}

// Every entry that reads as thousandths, in order; false when any did not.
bool ParseShares(const std::string& text, std::vector<int>& out) {
  bool clean = true;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    // The four-character cap keeps std::stoi within int: "1000" passes, "9999" is left to the
    // range check, "00001" is refused. Empty text yields no items, so a missing key counts as
    // clean.
    const bool digits =
        !item.empty() && item.size() <= 4 && std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int v = digits ? std::stoi(item) : -1;
    if (v < 0 || v > THOUSANDTHS) {
      clean = false;
      continue;
    }
    out.push_back(v);
  }
  return clean;
}

}  // namespace

PlayerStats PlayerStats::Load(PlayerPrefs& prefs) {
  PlayerStats s;
  s._levelsSolved = LoadCount(prefs, KEY_LEVELS_SOLVED);
  s._doubledWins = LoadCount(prefs, KEY_DOUBLED_WINS);
  s._hintsUsed = LoadCount(prefs, KEY_HINTS_USED);
  s._skips = LoadCount(prefs, KEY_SKIPS);
  bool clean = ParseShares(prefs.GetString(KEY_NAMED_SHARES, ""), s._namedShares);
  if (s._namedShares.size() > NAMED_SHARES_KEPT) {
    // Drops from the front, where the oldest are: 103 entries lose the first 2.
    s._namedShares.erase(s._namedShares.begin(), s._namedShares.end() - static_cast<std::ptrdiff_t>(NAMED_SHARES_KEPT));
    clean = false;
  }
  if (!clean) s.SaveShares(prefs);
  return s;
}

void PlayerStats::RecordLevel(PlayerPrefs& prefs, bool solved, bool doubled, int hints, float restoredShare) {
  // Hints are counted before the solved test, so a skipped level's hints count too.
  Count(prefs, KEY_HINTS_USED, _hintsUsed, std::max(hints, 0));
  if (!solved) {
    Count(prefs, KEY_SKIPS, _skips, 1);
    return;
  }
  Count(prefs, KEY_LEVELS_SOLVED, _levelsSolved, 1);
  if (doubled) Count(prefs, KEY_DOUBLED_WINS, _doubledWins, 1);
  // Finiteness is tested first because clamp lets NaN through to lround; infinity therefore
  // becomes 0, not 1.
  const float share = std::isfinite(restoredShare) ? std::clamp(restoredShare, 0.0f, 1.0f) : 0.0f;
  _namedShares.push_back(static_cast<int>(std::lround(share * THOUSANDTHS)));
  if (_namedShares.size() > NAMED_SHARES_KEPT) _namedShares.erase(_namedShares.begin());
  SaveShares(prefs);
}

void PlayerStats::SaveShares(PlayerPrefs& prefs) const {
  std::string text;
  for (int v : _namedShares) {
    if (!text.empty()) text += ',';
    text += std::to_string(v);
  }
  prefs.SetString(KEY_NAMED_SHARES, text);
}

std::optional<float> PlayerStats::MedianNamedShare() const {
  if (_namedShares.empty()) return std::nullopt;
  // Sorts a copy, since the member's order is by age and trimming relies on it.
  std::vector<int> sorted = _namedShares;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t mid = sorted.size() / 2;
  // 340, 515, 90 sort to 90, 340, 515 and give 0.34; 340 and 515 alone average to 427.5, giving
  // 0.4275.
  const float m = sorted.size() % 2 == 1 ? static_cast<float>(sorted[mid])
                                         : (static_cast<float>(sorted[mid - 1]) + static_cast<float>(sorted[mid])) * 0.5f;
  return m / THOUSANDTHS;
}

int SharePercent(float share) {
  if (!std::isfinite(share)) return 0;
  return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * 100.0f));
}

std::string ShareLine(int levelNumber, float namedShare, int hints, int strikes, int streak) {
  // Level 3 at 0.34 with one hint, no strikes and no streak reads "Quorble 3: named at 34%
  // restored, 1 hint, 0 strikes".
  std::string line =
      "Quorble " + std::to_string(levelNumber) + ": named at " + std::to_string(SharePercent(namedShare)) + "% restored, ";
  line += hints <= 0 ? std::string("no hints") : std::to_string(hints) + (hints == 1 ? " hint" : " hints");
  line += ", " + std::to_string(std::max(strikes, 0)) + (strikes == 1 ? " strike" : " strikes");
  if (streak > 0) line += ", " + std::to_string(streak) + "-day streak";
  return line;
}

}  // namespace qb
