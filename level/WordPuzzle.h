// The word puzzle of one level, apart from any scene: the deal of the letter keys, which
// key's letter fills which answer slot, taking letters back, judging a full answer, and
// the lamp, bomb and pointer hints. The keys live in the scene; the puzzle reaches them
// through LetterKeys by their place in the keyboard. It owns no generator: the deal and
// the lamp draw through the functions they are handed, so a seeded game keeps its order
// of random draws whoever holds the generators.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Alphabet.h"
#include "common/Letter.h"

namespace qb {

// The letter keyboard as the puzzle sees it. A key is its index in the keyboard.
class LetterKeys {
 public:
  virtual ~LetterKeys() = default;
  virtual int Count() const = 0;
  // The letter the key was dealt.
  virtual Letter Value(int key) const = 0;
  // What the key's label reads; none for a key without a label, which no search finds.
  virtual std::optional<std::string> Label(int key) const = 0;
  virtual bool Shown(int key) const = 0;
  virtual void SetShown(int key, bool shown) = 0;
  // Hands the key its letter of a new deal.
  virtual void Deal(int key, Letter letter) = 0;
  // Plays the bomb's effect on a key the puzzle has just hidden.
  virtual void Explode(int key) = 0;
};

class WordPuzzle {
 public:
  // A uniform draw from [0, n).
  using Draw = std::function<int(int n)>;
  using LogLine = std::function<void(const std::string&)>;

  // One letter in the answer row: the key it came from and the slot it fills.
  struct PlacedLetter {
    bool frozen;
    int key;
    int slot;
  };

  // What the scene has left to do after an operation.
  enum class After { Nothing, Redraw, RedrawAndJudge };

  WordPuzzle(LetterKeys& keys, LogLine log);

  // Starts a level's puzzle: the answer empties and, for a non-empty word, the keys are
  // dealt, the fillers drawn from the alphabet's. `newDeal` is asked for the deal's one
  // generator only when there is a word to deal, so a level without one takes no seed.
  void CreateButtons(const Letters& word, const Alphabet& alphabet, const std::function<Draw()>& newDeal);
  static Letter RandomChar(const Alphabet& alphabet, const Draw& draw);

  // Whether a tap on `key` places its letter now.
  bool TakesTap(int key) const;
  int GetNextInputIndex() const;
  void SetWordButton(int key, int slot, bool frozen);
  After TryResetLastLetter();
  void ResetAllLetters();
  Letters GetCurrentGatheredWord() const;
  // Locks the keys and judges the answer; true when it is the word.
  bool CheckFinalWord();
  bool WordIsCorrect(bool& IsCompleted) const;
  // The first shown key whose label reads `c`, in either case of the alphabet; -1 when
  // none does.
  int GetLetterByChar(Letter c) const;

  After FrozenRandomLetter(const Draw& pick);
  After ExplodeWrongLetters();
  // The key the player should tap next; -1 when the answer is wrong or complete.
  int GetNextCorrectLetter() const;

  const Letters& Word() const { return _word; }
  const Alphabet& CurrentAlphabet() const { return _alphabet; }
  const std::vector<PlacedLetter>& WordLetters() const { return _wordLetters; }
  // Every slot holds a letter: the answer is ready to be judged.
  bool Full() const { return _wordLetters.size() >= _word.size(); }
  bool LockClickButtons() const { return lockClickButtons; }
  void SetLockClickButtons(bool locked) { lockClickButtons = locked; }
  bool WordIsCompleted() const { return _wordIsCompleted; }

 private:
  // Whether slot `slot` holds the word's letter for it.
  bool SlotIsRight(int slot) const;

  LetterKeys& _keys;
  LogLine _log;
  Letters _word;
  Alphabet _alphabet;
  bool lockClickButtons = false;
  bool _wordIsCompleted = false;
  std::vector<PlacedLetter> _wordLetters;
};

}  // namespace qb
