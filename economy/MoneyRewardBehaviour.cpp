/*
 * Offers a rewarded ad from a button and, when the ad pays out, raises the coin request and has
 * the store unlock an item.
 */
#include "economy/MoneyRewardBehaviour.h"

#include <string>

#include "ads/AdAdapterController.h"
#include "economy/BaseStore.h"
#include "economy/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace qb {

void MoneyRewardBehaviour::Start() {
  _rewardAdButton->onClick.Subscribe([this] { WatchBtn(); });
}

void MoneyRewardBehaviour::OnEnable() { _rewardMoneyTxt->text = std::string(1, '+').append(std::to_string(_rewardMoney)); }

void MoneyRewardBehaviour::WatchBtn() {
  _adAdapter->TryShowRewardAd([this] { RewardPlayer(); }, "get_skin", nullptr);
}

void MoneyRewardBehaviour::RewardPlayer() {
  // Without a registered player the coins are skipped, but the item is still given.
  if (Player::Singletone) Player::Singletone->ActionPlayerAddMoney.Raise(_rewardMoney);
  _store->GiveRandomItem();
}

}  // namespace qb
