// The rewarded-ad offer beside the store: a watched ad pays a fixed amount of coins and
// unlocks one random item, without moving the store's price position.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class AdAdapterController;
class Button;
class Text;
class BaseStore;

class MoneyRewardBehaviour : public Component {
 public:
  // Authored; all required (the scene builder checks the ad gate and the store once).
  AdAdapterController* _adAdapter = nullptr;
  Button* _rewardAdButton = nullptr;
  Text* _rewardMoneyTxt = nullptr;
  int _rewardMoney = 60;
  BaseStore* _store = nullptr;

  void Start() override;
  void OnEnable() override;
  // The reward button's action.
  void WatchBtn();

 private:
  void RewardPlayer();
};

}  // namespace qb
