// The hint bonuses of the level screen: looks a bonus up by kind, buys, uses and gives
// them, and clears the once-per-level marks when a new level begins.
#pragma once

#include <vector>

#include "common/BonusType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class BaseBonus;

class BonusesController : public Component {
 public:
  std::vector<BaseBonus*> _bonuses;  // authored: one bonus of each kind
  // Declared for count changes; counts travel through each bonus's OnBonusStateChanged.
  Event<BaseBonus*> OnBonusCountChanged;

  void Init() { RechargeBonuses(); }
  BaseBonus* GetBonusByType(BonusType type) const;
  void AddBonusCount(BonusType type, int count);
  bool CanBuyBonus(BonusType type) const;
  // Buys one for coins; the bought bonus waits for the next press.
  void TryBuyBonus(BonusType type);
  // Uses one: the hint acts, the bonus is marked used, the count drops by one.
  void ActivateBonus(BonusType type);
  void RechargeBonuses();
  // Whether any bonus was used since the level began (the name keeps its author's spelling).
  bool BonusesIsSed() const;
};

}  // namespace qb
