// The bomb: removes every letter key the word cannot use.
#pragma once

#include "economy/BaseBonus.h"

namespace qb {

class QuorbleManager;

class BonusBomb : public BaseBonus {
 public:
  QuorbleManager* _manager = nullptr;  // authored
  void Activate() override;
  bool CanActivate() const override;
};

}  // namespace qb
