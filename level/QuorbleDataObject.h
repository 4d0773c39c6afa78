// One level of the list: the answer word, the base reward and the model to crumple.
// Every use of the answer goes through Word(), the upper-cased form, so the authored
// letter case never matters.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace qb {

class QuorbleDataObject {
 public:
  int money = 50;
  std::string resultWord;
  ObjectTemplate model;

  std::string Word() const;
  const ObjectTemplate& Model() const { return model; }
  int VictoryMoney() const { return money; }
};

}  // namespace qb
