// The result of the level being played: reset at every level start, counts wrong
// answers while the level runs, and at the level's end works out the coins (doubled
// for a quick solve without hints), the bonus gift and the pass through the list.
// It pays nothing itself; the end window credits the coins, the gifts go straight to
// the bonus counts.
#pragma once

#include "common/LevelResult.h"
#include "platform/core/Component.h"

namespace qb {

class QuorbleManager;
class BonusesController;
class TestDeform;
class PlayerPrefs;

class EndGameController : public Component, public LevelResult {
 public:
  static constexpr const char* PREFS_START_BONUS_ADDED = "StartBonusAdded";
  static constexpr int SKIP_MONEY = 10;
  // At most this share of the object restored still doubles the reward.
  static constexpr float DOUBLE_REWARD_MAX_RESTORED = 0.5f;

  QuorbleManager* _manager = nullptr;
  BonusesController* _bonuses = nullptr;
  TestDeform* _deformController = nullptr;

  int VictoryMoney() const { return _victoryMoney; }
  int RetriesCount() const { return _retriesCount; }
  int BombsAdded() const override { return _bombsAdded; }
  int LampsAdded() const override { return _lampsAdded; }
  float RestoreProgress() const override { return _restoreProgress; }
  int Multiplier() const { return _multiplier; }

  void Init();
  void UpdateValues();
  // Gives the coins won, which the level controller hands to the end window with it.
  int EndGame(bool _isFinished);
  // Coins on top of the level's (the day's bonus), added by a handler of the level's end,
  // after EndGame and before the level controller hands the sum to the end window.
  void AddVictoryMoney(int coins);

 private:
  PlayerPrefs& Prefs() const;

  int _victoryMoney = 0;
  int _retriesCount = 0;
  int _bombsAdded = 0;
  int _lampsAdded = 0;
  int _multiplier = 1;
  float _restoreProgress = 0.0f;
  bool _bonusType = false;  // this level's gift: true = bomb, false = lamp
};

}  // namespace qb
