// The bomb: removes every letter key the word cannot use.
#pragma once

#include "economy/BaseBonus.h"

namespace qb {

class LevelFlow;

class BonusBomb : public BaseBonus {
 public:
  LevelFlow* _manager = nullptr;  // authored
  void Activate() override;
  bool CanActivate() const override;
};

}  // namespace qb
