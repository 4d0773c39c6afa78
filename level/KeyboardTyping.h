// Desktop and browser play with a real keyboard: a typed letter presses the first shown
// key of that letter, Backspace taps the answer row. Both go through the same buttons as
// a touch, so the game cannot tell them apart.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class QuorbleManager;
class FieldInputRender;

class KeyboardTyping : public Component {
 public:
  QuorbleManager* manager = nullptr;
  FieldInputRender* answerRow = nullptr;

  void Update() override;
};

}  // namespace qb
