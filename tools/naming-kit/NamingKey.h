// The key of a blind naming kit: which level, model, word, stage and view each
// picture's id stands for. It is written apart from the pictures, so a viewer who has
// the pictures and the answer sheets learns nothing from a file name or an id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace qb::naming {

// In the order the rounds are shown: a viewer names every crumpled picture before seeing
// a half-restored one, and every half-restored one before the restored.
enum class Stage { Crumpled, Half, Restored };
// The view the level opens with, and the two limits of the hammer's sweep: Left is the
// aim at its limit after a drag to the left, Right after a drag to the right.
enum class View { Opening, Left, Right };

inline constexpr Stage STAGES[] = {Stage::Crumpled, Stage::Half, Stage::Restored};
inline constexpr View VIEWS[] = {View::Opening, View::Left, View::Right};

const char* StageName(Stage s);  // "crumpled", "half", "restored"
const char* ViewName(View v);    // "opening", "left", "right"
int RoundOf(Stage s);            // 1, 2, 3
// The round's folder and answer sheet, relative to the kit's folder.
std::string RoundFolder(Stage s);  // "round1-crumpled"
std::string AnswerFile(Stage s);   // "answers-round1.txt"

struct KeyEntry {
  std::string id;
  int level = 0;  // 1-based, as the level report numbers them
  std::string model, word;
  Stage stage = Stage::Crumpled;
  View view = View::Opening;
};

struct LevelName {
  int level = 0;  // 1-based
  std::string model, word;
};

struct NamingKey {
  std::uint64_t seed = 0;
  std::vector<KeyEntry> entries;  // per round, in the order its pictures are shown

  const KeyEntry* Find(const std::string& id) const;
  std::vector<const KeyEntry*> Round(Stage s) const;
};

// A key for these levels: a picture per level, stage and view under an id of four
// letters and digits drawn from the seed (with a digit in it, so no id spells a word,
// and none holding a level's word or model name), each round shuffled across levels and
// views. The same levels and seed give the same key.
NamingKey MakeKey(const std::vector<LevelName>& levels, std::uint64_t seed);

std::string KeyJson(const NamingKey& key);
// The key read back; a message naming the file and what is wrong otherwise.
Result<NamingKey> ReadKey(const std::string& path);

}  // namespace qb::naming
