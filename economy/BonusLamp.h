// The lamp: freezes one missing letter of the word into its slot.
#pragma once

#include "economy/BaseBonus.h"

namespace qb {

class LevelFlow;

class BonusLamp : public BaseBonus {
 public:
  LevelFlow* _manager = nullptr;  // authored
  void Activate() override;
  bool CanActivate() const override;
};

}  // namespace qb
