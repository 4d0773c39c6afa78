/*
 * Turns each frame's typed letters and Backspace into clicks on the on-screen keys and the answer
 * row, so whatever locks and checks lie behind those apply here too.
 */
#include "level/KeyboardTyping.h"

#include <cctype>

#include "level/ButtonLetter.h"
#include "level/FieldInputRender.h"
#include "level/QuorbleManager.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Require.h"
#include "platform/ui/Button.h"

namespace qb {

void KeyboardTyping::Update() {
  QB_REQUIRE(manager, "KeyboardTyping.manager set by the scene builder");
  Input& input = GetInput();
  for (char typed : input.TypedLetters()) {
    // The cast matters because toupper is undefined for a negative char.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
    for (ButtonLetter* key : manager->lettersButtons) {
      if (key->Value() != letter || !key->GetNode().ActiveInHierarchy() || !key->bttnCurrent) continue;
      key->bttnCurrent->Click();
      // Several keys may carry the same letter; one keystroke must press just one.
      break;
    }
  }
  if (input.GetKeyDown(Key::Backspace) && answerRow && answerRow->GetNode().ActiveInHierarchy())
    answerRow->OnPointerClick(PointerEventData{});
}

}  // namespace qb
