// One slot of the answer row: shows or hides its letter and knows which background and
// label colour belong to each letter state.
#pragma once

#include "common/Letter.h"
#include "common/LetterState.h"
#include "platform/core/Component.h"
#include "platform/math/Vec4.h"
#include "platform/ui/Sprite.h"

namespace qb {

class Button;
class Text;

class ButtonInputRender : public Component {
 public:
  Sprite bttnNormal;
  Sprite bttnCorrect;
  Sprite bttnWrong;
  Sprite bttnFrozen;
  Button* bttn = nullptr;
  Text* text = nullptr;
  Color _defaultColor = Color::Black();
  Color _highlightedColor = Color::White();
  Color _frozenColor = Color::White();
  Letter letter{U' '};

  Letter Value() const { return letter; }

  void ShowValue();
  void HideValue();
  void SetCharValue(Letter value);
  void SetCorrectState(LetterState state);

 private:
  void SetBackground(const Sprite& sprite);
};

}  // namespace qb
