// One bonus button of the level screen. It shows exactly one of four faces: spent for
// this level, the owned count, the price to buy one, or the offer of a rewarded ad; and a
// press uses, buys, or asks for the ad in that order.
#pragma once

#include "common/BonusType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Sprite.h"

namespace qb {

class Button;
class Text;
class Image;
class Node;
class BaseBonus;
class BonusesController;
class AdAdapterController;

class BonusView : public Component, public PointerHandler {
 public:
  enum class Face { Used, Count, Buy, WatchAd };

  // Authored. The parts are the builder's own and _bonusesController is required
  // (checked once where the button is built).
  BonusType _bonusType = BonusType::Bomb;
  Button* _btn = nullptr;
  Text* _bonusCount = nullptr;  // its parent node is the count badge
  Text* _bonusPrice = nullptr;
  Node* _buyLabel = nullptr;
  Node* _watchAdLabel = nullptr;
  Image* _bonusStateImage = nullptr;
  Sprite _activeStateSprite;
  Sprite _inctiveStateSprite;
  BonusesController* _bonusesController = nullptr;
  // Optional: without an ad gate the watch-ad face offers nothing.
  AdAdapterController* _adAdapter = nullptr;
  bool _usesLimited = true;

  // Subscribes to the bonus and the wallet, binds the button and draws the first face.
  void Init();
  void UpdateView(BaseBonus* bonus);
  void Click();
  // The rewarded ad paid: one bonus is added and used at once.
  void GetBonusForReward();
  void OnPointerClick(const PointerEventData&) override { Click(); }

  Face CurrentFace() const { return _face; }

  void OnDestroy() override;

 private:
  Face _face = Face::WatchAd;
  EventHandle _walletHandle = 0;
};

}  // namespace qb
