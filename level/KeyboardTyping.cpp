#include "level/KeyboardTyping.h"

#include "common/Alphabet.h"
#include "effects/KeyboardFocus.h"
#include "level/ButtonLetter.h"
#include "level/FieldInputRender.h"
#include "level/QuorbleManager.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Require.h"
#include "platform/ui/Button.h"
#include "ui/WindowLevelMap.h"
#include "ui/WindowsManager.h"

namespace qb {

namespace {

// A button a player could tap now: shown and taking taps.
bool Pressable(const Button* b) { return b && b->interactable && b->GetNode().ActiveInHierarchy(); }

}  // namespace

bool KeyboardTyping::WindowKeys(bool confirm, bool back) {
  if (!windows || !windows->current) return false;
  if (levelMap && windows->current == levelMap) {
    const Input& input = GetInput();
    const int across = (input.GetKeyDown(Key::Right) ? 1 : 0) - (input.GetKeyDown(Key::Left) ? 1 : 0);
    const int down = (input.GetKeyDown(Key::Down) ? 1 : 0) - (input.GetKeyDown(Key::Up) ? 1 : 0);
    if (across || down) levelMap->MoveSelection(across, down);
    if (back && Pressable(levelMapCloseButton))
      levelMapCloseButton->Click();
    else if (confirm)
      levelMap->PlaySelected();
    return true;
  }
  const std::optional<std::string> name = windows->CurrentWindowName();
  Button* close = name == std::optional<std::string>("settings") ? settingsCloseButton
                  : name == std::optional<std::string>("store")  ? storeCloseButton
                  : name == std::optional<std::string>("stats")  ? statsCloseButton
                                                                 : nullptr;
  if (close && (confirm || back) && Pressable(close)) close->Click();
  if (!close && confirm && Pressable(continueButton)) continueButton->Click();
  return true;
}

void KeyboardTyping::Update() {
  QB_REQUIRE(manager, "KeyboardTyping.manager set by the scene builder");
  Input& input = GetInput();
  const bool confirm = input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space);
  if (confirm && focus && focus->PressFocused()) return;
  if (WindowKeys(confirm, input.GetKeyDown(Key::Escape))) return;
  if (confirm && Pressable(manager->buttonTapTopPlay)) manager->buttonTapTopPlay->Click();
  // A typed letter lands on its key in the level's own alphabet: its upper case, an
  // accent folded (á on A), a letter with a key of its own (ñ) on that key. Text that
  // is not UTF-8 or has no key types nothing.
  const Alphabet& alphabet = manager->CurrentAlphabet();
  for (const std::string& text : input.TypedText()) {
    const Result<Letters> typed = LettersFromUtf8(text);
    if (!typed) continue;
    for (Letter l : *typed) {
      const Letter letter = alphabet.KeyOf(l);
      for (ButtonLetter* key : manager->lettersButtons) {
        if (key->Value() != letter || !key->GetNode().ActiveInHierarchy() || !key->bttnCurrent) continue;
        key->bttnCurrent->Click();
        break;
      }
    }
  }
  if (input.GetKeyDown(Key::Backspace) && answerRow && answerRow->GetNode().ActiveInHierarchy())
    answerRow->OnPointerClick(PointerEventData{});
}

}  // namespace qb
