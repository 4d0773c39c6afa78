#include "level/InputFieldRenderController.h"

#include "level/ButtonInputRender.h"
#include "level/ButtonLetter.h"
#include "level/QuorbleManager.h"
#include "platform/core/Node.h"
#include "platform/core/Require.h"

namespace qb {

void InputFieldRenderController::UpdateView() {
  QB_REQUIRE(_manager, "InputFieldRenderController._manager set by the scene builder");
  const int n = static_cast<int>(_manager->Word().size());
  for (int i = 0; i < static_cast<int>(_inputLetters.size()); ++i) {
    ButtonInputRender* slot = _inputLetters[static_cast<std::size_t>(i)];
    QB_REQUIRE(slot, "InputFieldRenderController._inputLetters entries set by the scene builder");
    slot->GetNode().SetActive(i < n);
    slot->HideValue();
  }
  const auto& placed = _manager->WordLetters();
  if (placed.empty()) return;
  for (const WordLetter& l : placed) {
    if (l.Index() < 0 || l.Index() >= static_cast<int>(_inputLetters.size())) continue;
    ButtonInputRender* slot = _inputLetters[static_cast<std::size_t>(l.Index())];
    if (!l.ButtonLetter()) continue;
    slot->SetCharValue(l.ButtonLetter()->Value());
    slot->SetCorrectState(l.IsFrozen() ? LetterState::frozen : LetterState::normal);
  }
}

RoutineHandle InputFieldRenderController::PlayWinEffect() { return StartCoroutine(WinEffect()); }

RoutineHandle InputFieldRenderController::PlayLoseEffect() { return StartCoroutine(LoseEffect()); }

Routine InputFieldRenderController::WinEffect() { return Sweep(LetterState::correct, WIN_HOLD_SECONDS); }

Routine InputFieldRenderController::LoseEffect() { return Sweep(LetterState::wrong, 0.0f); }

// Every slot takes part, including those hidden for a shorter word, so the effect's
// length depends only on the row. Slots are walked by index: the routine outlives
// this call, and the list must not be iterated across a wait. A hold of zero is no
// wait at all, not a wait of one frame.
Routine InputFieldRenderController::Sweep(LetterState lit, float holdSeconds) {
  for (std::size_t i = 0; i < _inputLetters.size(); ++i) {
    if (ButtonInputRender* slot = _inputLetters[i]) slot->SetCorrectState(lit);
    co_await WaitSeconds{STEP_IN_SECONDS};
  }
  co_await WaitSeconds{STEP_IN_SECONDS};
  for (std::size_t i = 0; i < _inputLetters.size(); ++i) {
    if (ButtonInputRender* slot = _inputLetters[i]) slot->SetCorrectState(LetterState::normal);
    co_await WaitSeconds{STEP_OUT_SECONDS};
  }
  co_await WaitSeconds{STEP_OUT_SECONDS};
  if (holdSeconds > 0.0f) co_await WaitSeconds{holdSeconds};
}

}  // namespace qb
