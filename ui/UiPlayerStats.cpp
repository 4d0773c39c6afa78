/*
 * Fills the money label once from the player's current state, then rewrites both labels on every
 * wallet update until the component is destroyed.
 */
#include "ui/UiPlayerStats.h"

#include "economy/Player.h"
#include "platform/ui/Graphic.h"

namespace qb {

void UiPlayerStats::Start() {
  Player* player = Player::Singletone;
  if (!player) return;
  // The wallet announced its first state before this label existed: read it directly.
  if (playerMoneyText) playerMoneyText->text = std::to_string(player->PlayerStuct().playerMoney);
  // The name label keeps its existing text until the first update arrives. The callback captures
  // this, so OnDestroy has to unsubscribe it.
  _walletHandle =
      player->ActionPlayerDataUpdate.Subscribe([this](int money, const std::string& name) { UpdateTextValue(money, name); });
}

void UiPlayerStats::OnDestroy() {
  if (_walletHandle && Player::Singletone) Player::Singletone->ActionPlayerDataUpdate.Unsubscribe(_walletHandle);
  _walletHandle = 0;
}

void UiPlayerStats::UpdateTextValue(int valueInt, const std::string& valueString) {
  if (playerMoneyText) playerMoneyText->text = std::to_string(valueInt);
  if (playerNameText) playerNameText->text = valueString;
}

}  // namespace qb
