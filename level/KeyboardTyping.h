// Desktop and browser play with a real keyboard: a typed letter presses the first shown
// key of that letter, Backspace taps the answer row; Enter or Space presses the control
// the focus ring is on (Tab and Shift+Tab move it), or else the start button on the
// menu and a window's main button (the end window's continue, the close of settings,
// the store and the stats card), Escape closes those three. Every key goes through the
// same buttons as a touch (on the level map the arrows move its selection, Enter plays
// it and Escape closes the map), so the game cannot tell them apart, and a level can be
// won and the next one started without a mouse.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class QuorbleManager;
class FieldInputRender;
class WindowsManager;
class Button;
class WindowLevelMap;
class KeyboardFocus;

class KeyboardTyping : public Component {
 public:
  QuorbleManager* manager = nullptr;
  FieldInputRender* answerRow = nullptr;
  // Optional: without them those keys do nothing.
  WindowsManager* windows = nullptr;
  Button* continueButton = nullptr;  // the end window's
  Button* settingsCloseButton = nullptr;
  Button* storeCloseButton = nullptr;
  WindowLevelMap* levelMap = nullptr;
  Button* levelMapCloseButton = nullptr;
  KeyboardFocus* focus = nullptr;
  Button* statsCloseButton = nullptr;  // optional: the stats card's

  void Update() override;

 private:
  // A window's keys; true when a window is open (the keys beneath it then do nothing).
  bool WindowKeys(bool confirm, bool back);
};

}  // namespace qb
