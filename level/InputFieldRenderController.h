// The answer row: redraws every slot from the level controller's placed letters, and
// plays the row's win and lose effects (slots light up one after another).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace qb {

class QuorbleManager;
class ButtonInputRender;
enum class LetterState;

class InputFieldRenderController : public Component {
 public:
  QuorbleManager* _manager = nullptr;
  std::vector<ButtonInputRender*> _inputLetters;

  void UpdateView();
  // Both return the started routine, so a caller may watch it end.
  RoutineHandle PlayWinEffect();
  RoutineHandle PlayLoseEffect();

  // The effects' pacing: per slot on the way in, per slot on the way back.
  static constexpr float STEP_IN_SECONDS = 0.1f;
  static constexpr float STEP_OUT_SECONDS = 0.05f;
  static constexpr float WIN_HOLD_SECONDS = 1.0f;

 private:
  Routine WinEffect();
  Routine LoseEffect();
  // Lights every slot with `lit` one after another, turns them back to normal the same
  // way, then holds for `holdSeconds`.
  Routine Sweep(LetterState lit, float holdSeconds);
};

}  // namespace qb
