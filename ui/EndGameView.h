// The end-of-level window: counts the winnings up, credits them to the wallet, shows the
// bonus gifts, and only then offers the button to the next level, so the player cannot
// move on before being paid.
#pragma once

#include "platform/core/Routine.h"
#include "ui/UiWindow.h"

namespace qb {

class LevelResult;
class LevelFlow;
class Node;
class Text;
class Button;

class EndGameView : public UiWindow {
 public:
  static constexpr int COUNT_STEPS = 50;
  static constexpr float GIFTS_DELAY = 0.7f;

  // Authored; all required (the scene builder checks them once).
  LevelResult* _endGameController = nullptr;
  LevelFlow* _manager = nullptr;
  Node* _window = nullptr;
  Text* _moneyCount = nullptr;
  Text* _bombAdded = nullptr;
  Text* _lampsAdded = nullptr;
  Button* _nextLevelButton = nullptr;  // its authored click hook calls ContinueBtn

  // `objargs` holds the coins won, as an int.
  void OpenWindow(const WindowArgs& objargs) override;
  // Hides the panel only: a count-up still running goes on and still pays.
  void CloseWindow() override;
  void ContinueBtn();

  bool IsShown() const;

 private:
  Routine EndGameEffect(int victoryMoney);
};

}  // namespace qb
