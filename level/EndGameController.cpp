/*
 * Works out a level's result from the retries counted, the hints used and the deformation left at
 * the end. Init subscribes the retry counter and should run once, UpdateValues clears the result
 * at each start, and EndGame should run once per level because it hands out gifts on every call.
 */
#include "level/EndGameController.h"

#include "common/BonusType.h"
#include "common/GlobalData.h"
#include "common/Saturating.h"
#include "deformation/TestDeform.h"
#include "economy/BonusesController.h"
#include "level/QuorbleManager.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Services.h"

namespace qb {

PlayerPrefs& EndGameController::Prefs() const { return *GetServices().prefs; }

void EndGameController::Init() {
  // UpdateValues flips this before the first level, so the first gift is a lamp.
  _bonusType = true;
  if (_manager) _manager->OnRetry.Subscribe([this] { ++_retriesCount; });
}

void EndGameController::UpdateValues() {
  _victoryMoney = 0;
  _retriesCount = 0;
  _bombsAdded = 0;
  _lampsAdded = 0;
  _multiplier = 1;
  _restoreProgress = 0.0f;
  // Flipped once per level start, so the gifts alternate: lamp, bomb, lamp, ...
  _bonusType = !_bonusType;
}

int EndGameController::EndGame(bool) {
  // Both callers pass what the controller says; the controller is the one truth.
  const bool solved = _manager && _manager->WordIsCompleted();
  const bool bonusUsed = _bonuses && _bonuses->BonusesIsSed();
  PlayerPrefs& prefs = Prefs();

  bool startBonus = false;
  // Given once per store, even for a skipped level, and it replaces the regular gift of that
  // level.
  if (prefs.GetInt(PREFS_START_BONUS_ADDED, 0) != 1) {
    prefs.SetInt(PREFS_START_BONUS_ADDED, 1);
    if (_bonuses) {
      _bonuses->AddBonusCount(BonusType::Bomb, 1);
      _bonuses->AddBonusCount(BonusType::Lamp, 1);
    }
    _bombsAdded = 1;
    _lampsAdded = 1;
    startBonus = true;
  }
  if (!startBonus && _retriesCount == 0 && !bonusUsed && solved) {
    _bombsAdded = _bonusType ? 1 : 0;
    _lampsAdded = _bonusType ? 0 : 1;
    if (_bonuses) _bonuses->AddBonusCount(_bonusType ? BonusType::Bomb : BonusType::Lamp, 1);
  }

  const float f = _deformController ? _deformController->DeformationFactor : 0.0f;
  _restoreProgress = f;
  // Single precision on purpose: exactly half restored must still double.
  const float remaining = 1.0f - f;
  // With f at 0.5 the remainder is 0.5 and the reward doubles; with f at 0.6 it is 0.4 and does
  // not. Any hint used keeps it at 1.
  if (remaining >= DOUBLE_REWARD_MAX_RESTORED) {
    _multiplier = bonusUsed ? 1 : 2;
  } else {
    _multiplier = 1;
  }

  // A skip pays the flat amount, whatever the multiplier says.
  _victoryMoney = solved ? (_manager ? _manager->Current().VictoryMoney() : 0) * _multiplier : SKIP_MONEY;

  if (_manager) {
    const int ended = GlobalData::CurrentLevelIndex(prefs);
    // With 20 levels, ending index 19 counts one more pass, whether solved or skipped.
    if (ended >= _manager->LevelsCount() - 1)
      GlobalData::SetGlobalLevelsLoopCount(prefs, SaturatingAdd(GlobalData::GlobalLevelsLoopCount(prefs), 1));
  }
  return _victoryMoney;
}

void EndGameController::AddVictoryMoney(int coins) { _victoryMoney = SaturatingAdd(_victoryMoney, coins); }

}  // namespace qb
