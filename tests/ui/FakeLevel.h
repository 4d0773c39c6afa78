// A level that only raises its events and answers every call plainly: what a test of a
// view that follows the level, or calls into it, wires as its level.
#pragma once

#include "common/LevelFlow.h"

namespace qb::test {

struct FakeLevel : LevelFlow {
  int continues = 0;
  void CreateSkip() override {}
  void ContinueLevel() override { ++continues; }
  void ExplodeWrongLetters() override {}
  void FrozenRandomLetter() override {}
  Highlightable* GetNextCorrectLetter() const override { return nullptr; }
  bool WordIsCorrect(bool& IsCompleted) const override {
    IsCompleted = false;
    return true;
  }
  bool LockClickButtons() const override { return false; }
};

}  // namespace qb::test
