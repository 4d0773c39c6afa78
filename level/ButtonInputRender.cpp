/*
 * Changes one slot's look by writing into its existing button image and label. SetCharValue stores
 * a letter, then goes through SetBackground and ShowValue, while SetCorrectState sets background
 * and label colour as a pair. The button and label must be assigned before these calls.
 */
#include "level/ButtonInputRender.h"

#include <string>

#include "platform/core/Node.h"
#include "platform/core/Require.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace qb {

void ButtonInputRender::SetBackground(const Sprite& sprite) {
  QB_REQUIRE(bttn, "ButtonInputRender.bttn set by the scene builder");
  if (auto* image = bttn->GetComponent<Image>()) {
    image->sprite = sprite.name;
    image->color = sprite.color;
  }
}

void ButtonInputRender::ShowValue() {
  QB_REQUIRE(text, "ButtonInputRender.text set by the scene builder");
  text->SetEnabled(true);
  text->text = Utf8Of(letter);
}

// The letter itself is kept, so Value() still returns it and ShowValue can bring it back.
void ButtonInputRender::HideValue() {
  QB_REQUIRE(text, "ButtonInputRender.text set by the scene builder");
  text->SetEnabled(false);
  SetBackground(bttnNormal);
}

// The label colour stays as the last state left it, which is why UpdateView follows this with
// SetCorrectState.
void ButtonInputRender::SetCharValue(Letter value) {
  letter = value;
  SetBackground(bttnNormal);
  ShowValue();
}

void ButtonInputRender::SetCorrectState(LetterState state) {
  QB_REQUIRE(text, "ButtonInputRender.text set by the scene builder");
  switch (state) {
    case LetterState::empty: return;
    case LetterState::normal:
      SetBackground(bttnNormal);
      text->color = _defaultColor;
      return;
    case LetterState::correct:
      SetBackground(bttnCorrect);
      text->color = _highlightedColor;
      return;
    case LetterState::wrong:
      SetBackground(bttnWrong);
      text->color = _highlightedColor;
      return;
    case LetterState::frozen:
      SetBackground(bttnFrozen);
      text->color = _frozenColor;
      return;
  }
}

}  // namespace qb
