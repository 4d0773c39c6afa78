/*
 * Opening the window activates the panel and starts one coroutine that carries the whole payout,
 * frame by frame and then by timed waits. The money event is raised between the count-up and the
 * gifts, and the continue button stays hidden until the last step.
 */
#include "ui/EndGameView.h"

#include <any>
#include <cassert>
#include <string>

#include "common/LevelFlow.h"
#include "common/LevelResult.h"
#include "economy/Player.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace qb {

namespace {
void SetText(Text* label, const std::string& s) { label->text = s; }
void ShowNodeOf(Component* c, bool shown) { c->GetNode().SetActive(shown); }
}  // namespace

void EndGameView::OpenWindow(const WindowArgs& objargs) {
  // The pointer form of any_cast gives null when the argument is not exactly an int; with asserts
  // compiled out, the window then counts and pays 0.
  const int* victoryMoney = objargs.empty() ? nullptr : std::any_cast<int>(&objargs[0]);
  assert(victoryMoney && "EndGameView: opened without the coins won");
  _window->SetActive(true);
  StartCoroutine(EndGameEffect(victoryMoney ? *victoryMoney : 0));
}

void EndGameView::CloseWindow() { _window->SetActive(false); }

void EndGameView::ContinueBtn() { _manager->ContinueLevel(); }

bool EndGameView::IsShown() const { return _window->ActiveInHierarchy(); }

Routine EndGameView::EndGameEffect(int victoryMoney) {
  const float step = static_cast<float>(victoryMoney) / static_cast<float>(COUNT_STEPS);
  int counter = 0;
  int shown = 0;
  SetText(_moneyCount, "+0");
  SetText(_bombAdded, "+0");
  ShowNodeOf(_nextLevelButton, false);
  ShowNodeOf(_bombAdded, false);
  ShowNodeOf(_lampsAdded, false);
  while (counter < COUNT_STEPS) {
    // The cast drops the fraction on each frame: 120 coins give a step of 2.4, so the label climbs
    // by 2 to +100 and then jumps to +120. Below 50 coins it stays at +0 until the jump.
    shown += static_cast<int>(step);
    SetText(_moneyCount, std::string(1, '+').append(std::to_string(shown)));
    ++counter;
    co_await NextFrame{};
  }
  // The truncated steps may fall short; the label ends on the exact amount that is paid.
  SetText(_moneyCount, std::string(1, '+').append(std::to_string(victoryMoney)));
  // With no player the credit is skipped, but the gifts and the button still appear.
  if (Player::Singletone) Player::Singletone->ActionPlayerAddMoney.Raise(victoryMoney);
  co_await WaitSeconds{GIFTS_DELAY};
  const int bombs = _endGameController->BombsAdded();
  const int lamps = _endGameController->LampsAdded();
  ShowNodeOf(_bombAdded, true);
  SetText(_bombAdded, std::string(1, '+').append(std::to_string(bombs)));
  ShowNodeOf(_lampsAdded, true);
  SetText(_lampsAdded, std::string(1, '+').append(std::to_string(lamps)));
  co_await WaitSeconds{GIFTS_DELAY};
  ShowNodeOf(_nextLevelButton, true);
}

}  // namespace qb
