/*
 * Keeps the answer as a list of placed letters, each naming its key and its slot, over a keyboard
 * that shows only the keys not in that list. Placing a letter hides its key and taking it back
 * shows the key again, so the list and the keyboard must change together. Taps fill the lowest
 * free slot, and a full answer is compared with the word as a whole. The lamp and the bomb first
 * clear a wrong answer down to its frozen letters, because hidden keys cannot be found or kept.
 * Judging locks the keyboard, and only SetLockClickButtons opens it again.
 */
#include "level/WordPuzzle.h"

#include <algorithm>
#include <utility>

namespace qb {

WordPuzzle::WordPuzzle(LetterKeys& keys, LogLine log) : _keys(keys), _log(std::move(log)) {}

// The alphabet must have at least one filler, since a draw from an empty range has no result.
Letter WordPuzzle::RandomChar(const Alphabet& alphabet, const Draw& draw) {
  const Letters& fillers = alphabet.Fillers();
  return fillers[static_cast<std::size_t>(draw(static_cast<int>(fillers.size())))];
}

// The lock is left as it was, so the caller has to release it for the new level.
void WordPuzzle::CreateButtons(const Letters& word, const Alphabet& alphabet, const std::function<Draw()>& newDeal) {
  _word = word;
  _alphabet = alphabet;
  _wordIsCompleted = false;
  _wordLetters.clear();
  if (word.empty()) return;
  // One generator for the whole deal: all filler draws first, in key order, then the
  // shuffle draws, so a seeded run deals the same keyboard every time.
  const Draw draw = newDeal();
  const int count = _keys.Count();
  std::vector<Letter> buffer(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) _keys.SetShown(k, false);
  const std::size_t n = std::min(word.size(), buffer.size());
  for (std::size_t i = 0; i < n; ++i) buffer[i] = word[i];
  for (std::size_t i = n; i < buffer.size(); ++i) buffer[i] = RandomChar(_alphabet, draw);
  // Each position swaps with one at or before it, which makes every order equally likely. The
  // first draw can only give 0 but is still taken: with 12 keys and a 5-letter word the deal asks
  // for 7 filler draws and 12 shuffle draws.
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(draw(static_cast<int>(i) + 1));
    std::swap(buffer[i], buffer[k]);
  }
  for (int k = 0; k < count; ++k) {
    _keys.SetShown(k, true);
    _keys.Deal(k, buffer[static_cast<std::size_t>(k)]);
  }
}

bool WordPuzzle::TakesTap(int key) const {
  // A full answer has already locked the keyboard, so the free slot only stops a stray
  // click (a key of a level without a word) from placing a letter nowhere.
  return !lockClickButtons && key >= 0 && key < _keys.Count() && GetNextInputIndex() >= 0;
}

// With slot 2 frozen in a 5-letter word, taps go to 0, 1, 3 and 4; then, as for an empty word, the
// result is -1.
int WordPuzzle::GetNextInputIndex() const {
  const int n = static_cast<int>(_word.size());
  for (int slot = 0; slot < n; ++slot) {
    const bool taken =
        std::any_of(_wordLetters.begin(), _wordLetters.end(), [slot](const PlacedLetter& l) { return l.slot == slot; });
    if (!taken) return slot;
  }
  return -1;
}

void WordPuzzle::SetWordButton(int key, int slot, bool frozen) {
  _wordLetters.push_back({frozen, key, slot});
  _keys.SetShown(key, false);
}

// Takes back the unfrozen letter in the highest slot: with slots 0 and 1 tapped and 3 frozen, slot
// 1 is emptied.
WordPuzzle::After WordPuzzle::TryResetLastLetter() {
  if (_wordLetters.empty()) return After::Nothing;
  auto last = _wordLetters.end();
  for (auto it = _wordLetters.begin(); it != _wordLetters.end(); ++it)
    if (!it->frozen && (last == _wordLetters.end() || it->slot > last->slot)) last = it;
  if (last == _wordLetters.end()) return After::Nothing;
  // The key is read before the erase, which invalidates `last`.
  _keys.SetShown(last->key, true);
  _wordLetters.erase(last);
  return After::Redraw;
}

void WordPuzzle::ResetAllLetters() {
  std::vector<PlacedLetter> kept;
  for (const PlacedLetter& l : _wordLetters) {
    if (l.frozen) {
      kept.push_back(l);
    } else {
      _keys.SetShown(l.key, true);
    }
  }
  _wordLetters = std::move(kept);
}

Letters WordPuzzle::GetCurrentGatheredWord() const {
  std::vector<PlacedLetter> sorted = _wordLetters;
  // Gaps are closed up: letters in slots 0 and 2 read as two neighbours. The shorter result then
  // cannot equal the full word.
  std::stable_sort(sorted.begin(), sorted.end(), [](const PlacedLetter& a, const PlacedLetter& b) { return a.slot < b.slot; });
  Letters g;
  for (const PlacedLetter& l : sorted) g.push_back(_keys.Value(l.key));
  const auto blank = [](Letter l) { return l == Letter{U' '}; };
  const auto first = std::find_if_not(g.begin(), g.end(), blank);
  const auto last = std::find_if_not(g.rbegin(), g.rend(), blank).base();
  // When all letters are blank, `first` is the end and `last` the beginning, so the test also
  // guards against a reversed range.
  return first < last ? Letters(first, last) : Letters{};
}

bool WordPuzzle::CheckFinalWord() {
  lockClickButtons = true;
  if (GetCurrentGatheredWord() != _word) return false;
  _wordIsCompleted = true;
  return true;
}

// A part-filled answer counts as correct while each placed letter fits its slot: for CAT, a lone C
// in slot 0 gives true with IsCompleted false.
bool WordPuzzle::WordIsCorrect(bool& IsCompleted) const {
  IsCompleted = false;
  for (const PlacedLetter& l : _wordLetters) {
    if (l.slot < 0 || l.slot >= static_cast<int>(_word.size())) return false;
    if (_keys.Value(l.key) != _word[static_cast<std::size_t>(l.slot)]) return false;
  }
  // Comparing counts is enough only while no slot is filled twice.
  IsCompleted = _wordLetters.size() == _word.size();
  return true;
}

int WordPuzzle::GetLetterByChar(Letter c) const {
  const Letter wanted = _alphabet.Lower(c);
  for (int k = 0; k < _keys.Count(); ++k) {
    if (!_keys.Shown(k)) continue;
    const std::optional<std::string> label = _keys.Label(k);
    if (!label) continue;
    // A label that does not decode, or that holds more than one letter, is passed over.
    const Result<Letters> read = LettersFromUtf8(*label);
    if (read && read->size() == 1 && _alphabet.Lower(read->front()) == wanted) return k;
  }
  return -1;
}

bool WordPuzzle::SlotIsRight(int slot) const {
  const Letter want = _word[static_cast<std::size_t>(slot)];
  return std::any_of(_wordLetters.begin(), _wordLetters.end(),
                     [&](const PlacedLetter& l) { return l.slot == slot && _keys.Value(l.key) == want; });
}

// `pick` chooses among the slots still missing: for CAT with C placed these are 1 and 2, so a draw
// of 1 freezes T in slot 2.
WordPuzzle::After WordPuzzle::FrozenRandomLetter(const Draw& pick) {
  if (lockClickButtons) return After::Nothing;
  bool completed = false;
  if (WordIsCorrect(completed)) {
    _log(std::string("word is correct->") + (completed ? "True" : "False"));
    if (completed) return After::Nothing;
  } else {
    _log("word is not correct");
    ResetAllLetters();
  }
  std::vector<int> missing;
  for (int slot = 0; slot < static_cast<int>(_word.size()); ++slot)
    if (!SlotIsRight(slot)) missing.push_back(slot);
  if (!missing.empty()) {
    const int slot = missing[static_cast<std::size_t>(pick(static_cast<int>(missing.size())))];
    const Letter letter = _word[static_cast<std::size_t>(slot)];
    const int key = GetLetterByChar(letter);
    if (key >= 0) {
      SetWordButton(key, slot, true);
      _log(Utf8Of(letter));
    }
  }
  // Redraw is returned even when no key was found, because the reset above may have emptied slots.
  return Full() ? After::RedrawAndJudge : After::Redraw;
}

WordPuzzle::After WordPuzzle::ExplodeWrongLetters() {
  if (lockClickButtons) return After::Nothing;
  bool completed = false;
  if (!WordIsCorrect(completed)) {
    ResetAllLetters();
  } else if (completed) {
    return After::Nothing;
  }
  // Each letter of the word, repeats included, keeps the first shown key that carries
  // it; letters already in the answer keep one too, so a filler twin can survive.
  const int count = _keys.Count();
  std::vector<bool> reserved(static_cast<std::size_t>(count), false);
  // The reservation is per key, so EVE keeps two E keys and one V; with 12 keys shown, 9 go.
  for (Letter want : _word) {
    for (int k = 0; k < count; ++k) {
      if (!reserved[static_cast<std::size_t>(k)] && _keys.Shown(k) && _keys.Value(k) == want) {
        reserved[static_cast<std::size_t>(k)] = true;
        break;
      }
    }
  }
  std::vector<int> doomed;
  for (int k = 0; k < count; ++k)
    if (!reserved[static_cast<std::size_t>(k)] && _keys.Shown(k)) doomed.push_back(k);
  for (int k : doomed) {
    _keys.SetShown(k, false);
    _keys.Explode(k);
  }
  return After::Redraw;
}

// Unlike the lamp, this points at the lowest open slot and changes nothing.
int WordPuzzle::GetNextCorrectLetter() const {
  bool completed = false;
  if (!WordIsCorrect(completed) || completed) return -1;
  for (int slot = 0; slot < static_cast<int>(_word.size()); ++slot)
    if (!SlotIsRight(slot)) return GetLetterByChar(_word[static_cast<std::size_t>(slot)]);
  return -1;
}

}  // namespace qb
