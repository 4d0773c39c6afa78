/*
 * Keeps one bonus button in step with its bonus and the wallet. Changes to either lead to
 * UpdateView, which picks the face, while Click runs the same tests again on live state instead of
 * reading the stored face. The two chains must therefore change together, or a press would do
 * something other than what the button shows. Init uses the controller and the button's parts at
 * once, so they must be set before it runs.
 */
#include "economy/BonusView.h"

#include <string>

#include "ads/AdAdapterController.h"
#include "economy/BaseBonus.h"
#include "economy/BonusesController.h"
#include "economy/Player.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace qb {

namespace {
void Show(Node* node, bool shown) { node->SetActive(shown); }
Node* Badge(Text* count) { return count->GetNode().Parent(); }
}  // namespace

void BonusView::Init() {
  BaseBonus* bonus = _bonusesController->GetBonusByType(_bonusType);
  if (bonus) bonus->OnBonusStateChanged.Subscribe([this](BaseBonus* b) { UpdateView(b); });
  if (Player::Singletone)
    _walletHandle = Player::Singletone->ActionPlayerDataUpdate.Subscribe(
        [this](int, const std::string&) { UpdateView(_bonusesController->GetBonusByType(_bonusType)); });
  _btn->onClick.Subscribe([this] { Click(); });
  UpdateView(bonus);
}

void BonusView::OnDestroy() {
  // A zero handle means Init made no wallet subscription; a null Singletone means the registered
  // player has died, and its event with it.
  if (_walletHandle && Player::Singletone) Player::Singletone->ActionPlayerDataUpdate.Unsubscribe(_walletHandle);
  _walletHandle = 0;
}

void BonusView::UpdateView(BaseBonus* bonus) {
  if (!bonus) return;
  const int count = bonus->Count();
  // The used mark outranks the count: with three left and uses limited, the face is still Used.
  if (bonus->IsUsed() && _usesLimited) {
    _face = Face::Used;
  } else if (count >= 1) {
    _face = Face::Count;
    _bonusCount->text = std::to_string(count);
  } else if (_bonusesController->CanBuyBonus(_bonusType)) {
    _face = Face::Buy;
    _bonusPrice->text = std::to_string(bonus->BonusPrice());
  } else {
    _face = Face::WatchAd;
  }
  Show(Badge(_bonusCount), _face == Face::Count);
  Show(_buyLabel, _face == Face::Buy);
  Show(_watchAdLabel, _face == Face::WatchAd);
  (_face == Face::Used ? _inctiveStateSprite : _activeStateSprite).ShowOn(*_bonusStateImage);
}

void BonusView::Click() {
  BaseBonus* bonus = _bonusesController->GetBonusByType(_bonusType);
  if (!bonus) return;
  if (bonus->IsUsed() && _usesLimited) return;
  // Tested before the count, so a blocked tap opens no ad either.
  if (!bonus->CanActivate()) return;
  if (bonus->Count() > 0) {
    _bonusesController->ActivateBonus(_bonusType);
  } else if (_bonusesController->CanBuyBonus(_bonusType)) {
    _bonusesController->TryBuyBonus(_bonusType);
  } else if (_adAdapter) {
    _adAdapter->TryShowRewardAd([this] { GetBonusForReward(); }, "get_bonus", nullptr);
  }
}

// Adding comes first because ActivateBonus takes one off: a count of 0 goes to 1 and back to 0.
void BonusView::GetBonusForReward() {
  _bonusesController->AddBonusCount(_bonusType, 1);
  _bonusesController->ActivateBonus(_bonusType);
}

}  // namespace qb
