/*
 * Sets the viewers' answers against the key and prints the outcome as plain text or as a Markdown
 * table. ScorePanel gathers the key's pictures by level into a grid of words by viewer, stage and
 * view, then judges the three bands from that grid. Hits is the one test of a word, behind the
 * bands, the marks in the cells and the reasons given for a level that is out, so these agree. A
 * viewer is known by position throughout, so the viewers list and each level's grid must keep the
 * same order.
 */
#include "tools/naming-kit/Scoring.h"

#include <cctype>
#include <map>
#include <sstream>

namespace qb::naming {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Strictly longer, so a stem is never empty; otherwise "s" and "es" would both shrink to "" and
// count as the same word.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The word itself and the singulars it could be a plural of.
std::vector<std::string> Singulars(const std::string& w) {
  // The endings are not exclusive: "knives" gives knives, knif, knife, kniv and knive. Forms that
  // are no real word stay in, as they matter only if the other side yields them too.
  std::vector<std::string> out{w};
  const auto stem = [&](std::size_t cut) { return w.substr(0, w.size() - cut); };
  if (EndsWith(w, "ies")) out.push_back(stem(3) + "y");
  if (EndsWith(w, "ves")) {
    out.push_back(stem(3) + "f");
    out.push_back(stem(3) + "fe");
  }
  if (EndsWith(w, "es")) out.push_back(stem(2));
  if (EndsWith(w, "s")) out.push_back(stem(1));
  return out;
}

// The enum values serve as indexes, so the grid must have been sized for every stage and view, as
// ScorePanel does.
const std::string& WordAt(const LevelScore& l, std::size_t viewer, Stage s, View v) {
  return l.words[viewer][static_cast<std::size_t>(s)][static_cast<std::size_t>(v)];
}

bool HitsAt(const LevelScore& l, std::size_t viewer, Stage s, View v) { return Hits(WordAt(l, viewer, s, v), l.word); }

bool AnyViewHits(const LevelScore& l, std::size_t viewer, Stage s) {
  for (View v : VIEWS)
    if (HitsAt(l, viewer, s, v)) return true;
  return false;
}

// A viewer's words at one stage, opening / left / right, the hits marked.
std::string Cell(const LevelScore& l, std::size_t viewer, Stage s, bool markdown) {
  std::string out;
  for (View v : VIEWS) {
    const std::string& w = WordAt(l, viewer, s, v);
    // An empty word is shown as "-", so out is empty only before the first view and a cell has
    // three parts, as in "cup* / - / mug".
    if (!out.empty()) out += " / ";
    const std::string shown = w.empty() ? "-" : w;
    out += !HitsAt(l, viewer, s, v) ? shown : (markdown ? "**" + shown + "**" : shown + "*");
  }
  return out;
}

// Says why a level is out, one reason per band not held, and gives "" when all are held. It works
// the names and counts out again from the words, so its tests must stay the same as those in
// ScorePanel.
std::string Faults(const PanelScore& score, const LevelScore& l) {
  std::vector<std::string> faults;
  const std::size_t n = score.viewers.size();
  if (!l.restoredHeld) {
    std::string who;
    // Only the opening view counts here; the words for the side views are printed but not judged.
    for (std::size_t i = 0; i < n; ++i)
      if (!HitsAt(l, i, Stage::Restored, View::Opening)) who += (who.empty() ? "" : ", ") + score.viewers[i];
    faults.push_back("restored not named by " + who);
  }
  if (!l.halfHeld) {
    int named = 0;
    // With three viewers of whom one hits, this reads "half named by 1 of 3, under 2".
    for (std::size_t i = 0; i < n; ++i) named += AnyViewHits(l, i, Stage::Half) ? 1 : 0;
    faults.push_back("half named by " + std::to_string(named) + " of " + std::to_string(n) + ", under " +
                     std::to_string(score.HalfNeeded()));
  }
  if (!l.crumpledHeld) {
    std::string who;
    for (std::size_t i = 0; i < n; ++i)
      if (AnyViewHits(l, i, Stage::Crumpled)) who += (who.empty() ? "" : ", ") + score.viewers[i];
    faults.push_back("crumpled named by " + who);
  }
  std::string out;
  for (const std::string& f : faults) out += (out.empty() ? "" : "; ") + f;
  return out;
}

// The numbers come from the score, but the list of endings is plain text and must be changed
// together with Singulars.
std::string Rules(const PanelScore& score) {
  std::ostringstream s;
  s << "Bands: restored, from the opening view, every viewer gives the answer; half restored, at least " << score.HalfNeeded()
    << " of " << score.viewers.size()
    << " viewers give it, a viewer giving it when at least one of their three views hits; crumpled, no viewer gives it in any"
       " view. A word hits when it is the answer or its plural or singular (-s, -es, -y/-ies, -f/-fe/-ves), in any case.";
  return s.str();
}

}  // namespace

// Blanks are not trimmed here, so a word must arrive without them. An empty word or "?" is no
// answer and hits nothing.
bool Hits(const std::string& word, const std::string& answer) {
  const std::string w = Lower(word), a = Lower(answer);
  if (w.empty() || w == "?" || a.empty()) return false;
  // Both sides are reduced, so the plural may be on either: "leaves" hits "leaf", and "leaf" hits
  // "leaves".
  for (const std::string& x : Singulars(w))
    for (const std::string& y : Singulars(a))
      if (x == y) return true;
  return false;
}

// A level outside several bands still counts once.
int PanelScore::Missed() const {
  int missed = 0;
  for (const LevelScore& l : levels) missed += l.Held() ? 0 : 1;
  return missed;
}

PanelScore ScorePanel(const NamingKey& key, const std::vector<ViewerAnswers>& viewers) {
  PanelScore score;
  // Filled before any judging, because HalfNeeded reads its size.
  for (const ViewerAnswers& v : viewers) score.viewers.push_back(v.name);
  // The key's entries are shuffled; the map brings the levels back into rising order.
  std::map<int, LevelScore> levels;
  for (const KeyEntry& e : key.entries) {
    LevelScore& l = levels[e.level];
    // The first picture met for a level sets its names and an empty grid. The two 3s are the
    // number of stages and of views and must follow the enums.
    if (l.words.empty()) {
      l.level = e.level;
      l.word = e.word;
      l.model = e.model;
      l.words.assign(viewers.size(), std::vector<std::vector<std::string>>(3, std::vector<std::string>(3)));
    }
    for (std::size_t i = 0; i < viewers.size(); ++i) {
      // An id missing from a viewer's sheet leaves "", which counts as no hit.
      auto it = viewers[i].words.find(e.id);
      if (it != viewers[i].words.end())
        l.words[i][static_cast<std::size_t>(e.stage)][static_cast<std::size_t>(e.view)] = it->second;
    }
  }
  const std::size_t n = viewers.size();
  for (auto& [level, l] : levels) {
    int half = 0;
    bool restored = true, crumpled = true;
    for (std::size_t i = 0; i < n; ++i) {
      restored = restored && HitsAt(l, i, Stage::Restored, View::Opening);
      half += AnyViewHits(l, i, Stage::Half) ? 1 : 0;
      crumpled = crumpled && !AnyViewHits(l, i, Stage::Crumpled);
    }
    // With no viewers the loop leaves restored true and HalfNeeded is (0 + 2) / 3 = 0, so without
    // n > 0 an empty panel would hold both bands.
    l.restoredHeld = n > 0 && restored;
    // HalfNeeded rounds two thirds up: 2 of 3 viewers, 3 of 4, 4 of 5.
    l.halfHeld = n > 0 && half >= score.HalfNeeded();
    l.crumpledHeld = crumpled;
    score.levels.push_back(std::move(l));
  }
  return score;
}

std::string ScoreText(const PanelScore& score) {
  std::ostringstream s;
  s << score.viewers.size() << " viewer(s):";
  for (const std::string& v : score.viewers) s << " " << v;
  s << ". Each viewer's words are the opening view / the left sweep limit / the right one; * marks the answer.\n";
  s << Rules(score) << "\n\n";
  for (const LevelScore& l : score.levels) {
    s << "level " << l.level << " " << l.word << " (model " << l.model << "): " << (l.Held() ? "in" : "OUT: " + Faults(score, l))
      << "\n";
    for (Stage st : STAGES) {
      s << "  " << StageName(st) << ":";
      for (std::size_t i = 0; i < score.viewers.size(); ++i)
        s << (i ? ";" : "") << " " << score.viewers[i] << " " << Cell(l, i, st, false);
      s << "\n";
    }
  }
  // Missed counts a level at most once, so the unsigned subtraction cannot wrap.
  s << "\n"
    << score.levels.size() - static_cast<std::size_t>(score.Missed()) << " of " << score.levels.size()
    << " level(s) inside all three bands.\n";
  return s.str();
}

std::string ScoreMarkdown(const PanelScore& score) {
  std::ostringstream s;
  s << "Viewers:";
  for (const std::string& v : score.viewers) s << " " << v;
  s << ". Each viewer's words are the opening view / the left sweep limit / the right one; the answer in bold. " << Rules(score)
    << "\n\n";
  s << "| # | answer | model | crumpled | half restored | restored | bands |\n";
  s << "|---|---|---|---|---|---|---|\n";
  for (const LevelScore& l : score.levels) {
    s << "| " << l.level << " | " << l.word << " | " << l.model << " |";
    for (Stage st : STAGES) {
      s << " ";
      // A table row has to stay on one line, so viewers are parted by a break tag within the cell.
      for (std::size_t i = 0; i < score.viewers.size(); ++i)
        s << (i ? "<br>" : "") << score.viewers[i] << ": " << Cell(l, i, st, true);
      s << " |";
    }
    s << " " << (l.Held() ? "in" : "OUT: " + Faults(score, l)) << " |\n";
  }
  s << "\n"
    << score.levels.size() - static_cast<std::size_t>(score.Missed()) << " of " << score.levels.size()
    << " level(s) inside all three bands.\n";
  return s.str();
}

}  // namespace qb::naming
