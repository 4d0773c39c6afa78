/*
 * Carries out buying, using and giving bonuses without holding counts or coins itself: counts
 * change through the bonus's SetCount, and coins leave by raising the player's event. The
 * operations that take a kind look the bonus up first and do nothing when the list has none of
 * that kind. If two entries share a kind, the first one answers.
 */
#include "economy/BonusesController.h"

#include "common/Saturating.h"
#include "economy/BaseBonus.h"
#include "economy/Player.h"

namespace qb {

namespace {
int Balance() { return Player::Singletone ? Player::Singletone->PlayerStuct().playerMoney : 0; }
}  // namespace

BaseBonus* BonusesController::GetBonusByType(BonusType type) const {
  for (BaseBonus* b : _bonuses)
    if (b && b->GetBonusType() == type) return b;
  return nullptr;
}

void BonusesController::AddBonusCount(BonusType type, int count) {
  if (BaseBonus* b = GetBonusByType(type)) b->SetCount(SaturatingAdd(b->Count(), count));
}

bool BonusesController::CanBuyBonus(BonusType type) const {
  BaseBonus* b = GetBonusByType(type);
  return b && Player::Singletone && Balance() >= b->BonusPrice();
}

void BonusesController::TryBuyBonus(BonusType type) {
  BaseBonus* b = GetBonusByType(type);
  // Checked again here, so the method does not depend on a CanBuyBonus call before it. A balance
  // equal to the price is enough: 40 coins pay for a bonus priced 40.
  if (!b || !Player::Singletone || Balance() < b->BonusPrice()) return;
  Player::Singletone->ActionPlayerDeleteMoney.Raise(b->BonusPrice());
  AddBonusCount(type, 1);
}

void BonusesController::ActivateBonus(BonusType type) {
  BaseBonus* b = GetBonusByType(type);
  // CanActivate is asked here as well because the ad reward calls this directly, some time after
  // the press was checked.
  if (!b || b->Count() <= 0 || !b->CanActivate()) return;
  b->Activate();
  b->SetIsUsed(true);
  // The count is read again: a hint with nothing to act on still costs the bonus.
  b->SetCount(SaturatingSub(b->Count(), 1));
}

void BonusesController::RechargeBonuses() {
  for (BaseBonus* b : _bonuses)
    if (b) b->SetIsUsed(false);
}

bool BonusesController::BonusesIsSed() const {
  for (BaseBonus* b : _bonuses)
    if (b && b->IsUsed()) return true;
  return false;
}

}  // namespace qb
