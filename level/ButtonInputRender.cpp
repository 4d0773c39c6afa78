#include "level/ButtonInputRender.h"

#include <string>

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace qb {

void ButtonInputRender::SetBackground(const Sprite& sprite) {
  if (!bttn) return;
  if (auto* image = bttn->GetComponent<Image>()) {
    image->sprite = sprite.name;
    image->color = sprite.color;
  }
}

void ButtonInputRender::ShowValue() {
  if (!text) return;
  text->SetEnabled(true);
  text->text = std::string(1, letter);
}

void ButtonInputRender::HideValue() {
  if (text) text->SetEnabled(false);
  SetBackground(bttnNormal);
}

void ButtonInputRender::SetCharValue(char value) {
  letter = value;
  SetBackground(bttnNormal);
  ShowValue();
}

void ButtonInputRender::SetCorrectState(LetterState state) {
  switch (state) {
    case LetterState::empty:
      return;
    case LetterState::normal:
      SetBackground(bttnNormal);
      if (text) text->color = _defaultColor;
      return;
    case LetterState::correct:
      SetBackground(bttnCorrect);
      if (text) text->color = _highlightedColor;
      return;
    case LetterState::wrong:
      SetBackground(bttnWrong);
      if (text) text->color = _highlightedColor;
      return;
    case LetterState::frozen:
      SetBackground(bttnFrozen);
      if (text) text->color = _frozenColor;
      return;
  }
}

}  // namespace qb
