// The panel's answers against the key: per level, the words each viewer gave at each
// stage and view, whether each hits the level's word, and the three bands a level that
// reads fairly holds:
// - restored, opening view: every viewer gives the answer;
// - half restored: at least two thirds of the viewers (two of three) give the answer,
//   a viewer giving it when at least one of their three views hits;
// - crumpled: no viewer gives the answer in any view.
#pragma once

#include <string>
#include <vector>

#include "tools/naming-kit/AnswerSheets.h"
#include "tools/naming-kit/NamingKey.h"

namespace qb::naming {

// A word hits the answer when it is the answer, or its plural or singular, whatever the
// case: an added or dropped -s or -es, -y and -ies, -f or -fe and -ves.
bool Hits(const std::string& word, const std::string& answer);

struct LevelScore {
  int level = 0;
  std::string word, model;
  // words[viewer][stage][view], "" where the key has no such picture
  std::vector<std::vector<std::vector<std::string>>> words;
  bool restoredHeld = false, halfHeld = false, crumpledHeld = false;
  bool Held() const { return restoredHeld && halfHeld && crumpledHeld; }
};

struct PanelScore {
  std::vector<std::string> viewers;
  std::vector<LevelScore> levels;  // in level order
  int HalfNeeded() const { return (2 * static_cast<int>(viewers.size()) + 2) / 3; }
  int Missed() const;
};

PanelScore ScorePanel(const NamingKey& key, const std::vector<ViewerAnswers>& viewers);
// One block per level, for the terminal.
std::string ScoreText(const PanelScore& score);
// One table row per level, for docs/levels.md.
std::string ScoreMarkdown(const PanelScore& score);

}  // namespace qb::naming
