// What the level map remembers of each level: solved or not, and the best win (doubled,
// a hint used). The records live in one preferences string, a letter per level in list
// order, so a store written before the map existed reads as a fresh map. The map's
// rule for a level follows from them: solved, open (the first level, or the one before
// it solved) or locked.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qb {

class PlayerPrefs;

struct LevelRecord {
  bool solved = false;
  bool doubled = false;
  bool hint = false;
  bool operator==(const LevelRecord&) const = default;
};

enum class MapState { Solved, Open, Locked };

class LevelRecords {
 public:
  static constexpr const char* PREFS_LEVEL_RECORDS = "LevelRecords";
  // The letters of the stored string: not solved yet, solved, solved with a hint,
  // solved doubled (a doubled win used no hint).
  static constexpr char UNSOLVED = '.';
  static constexpr char SOLVED = 's';
  static constexpr char SOLVED_HINT = 'h';
  static constexpr char SOLVED_DOUBLED = 'd';
  // Longer than any level list will be; a longer stored value is cut here.
  static constexpr std::size_t MAX_LEVELS = 4096;

  // The records of `text`: one per letter, any letter not listed above read as not
  // solved. `repaired` says whether anything had to be read so.
  static std::vector<LevelRecord> Decode(const std::string& text, bool& repaired);
  static std::string Encode(const std::vector<LevelRecord>& records);
  // The better of two results of one level: a doubled win beats any other, a win
  // without a hint one with.
  static LevelRecord Best(const LevelRecord& was, const LevelRecord& won);
  // The map's state of each of `levelCount` levels.
  static std::vector<MapState> States(const std::vector<LevelRecord>& records, int levelCount);

  // The stored records; a damaged value is logged through `log` and written back
  // repaired, as the store does with a value of the wrong type.
  static std::vector<LevelRecord> Load(PlayerPrefs& prefs, const std::function<void(const std::string&)>& log);
  // A level won: its record becomes the best of what it held and this win, at once.
  static void RecordWin(PlayerPrefs& prefs, int index, const LevelRecord& won,
                        const std::function<void(const std::string&)>& log);
};

}  // namespace qb
