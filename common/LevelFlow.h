// What the game folders see of the level being played: its events, and the few calls
// they make into it (the skip, the continue from the end window, the two hints, and
// the first-level guide's questions about the word). The level controller is the one
// implementation; the scene builder hands it to the subsystems as this, so none of them
// needs the level or the folders the level itself uses.
#pragma once

#include "common/Highlightable.h"
#include "platform/core/Event.h"

namespace qb {

class LevelFlow {
 public:
  Event<> OnGameStart;
  // True when the word was solved.
  Event<bool> OnGameEnd;
  Event<> OnRetry;
  Event<> OnWordChanged;
  Event<> OnLevelIndexChanged;

  virtual void CreateSkip() = 0;
  virtual void ContinueLevel() = 0;
  virtual void ExplodeWrongLetters() = 0;
  virtual void FrozenRandomLetter() = 0;
  // The key of the first letter still to type, or null.
  virtual Highlightable* GetNextCorrectLetter() const = 0;
  // Whether every letter placed so far is right; IsCompleted says whether the word is
  // also whole.
  virtual bool WordIsCorrect(bool& IsCompleted) const = 0;
  // While the answer is being judged, nothing may change it.
  virtual bool LockClickButtons() const = 0;

 protected:
  ~LevelFlow() = default;
};

}  // namespace qb
