// One level of the list: the answer word, the base reward and the model to crumple.
// Every use of the answer goes through Word(), the upper-cased form, so the authored
// letter case never matters.
#pragma once

#include <functional>
#include <string>

#include "platform/core/ObjectTemplate.h"

namespace qb {

class QuorbleDataObject {
 public:
  int money = 50;
  std::string resultWord;
  ObjectTemplate model;
  // False while the model is still on its way (a browser fetching it in the background)
  // or when its asset cannot be read. The content's levels read their model's asset the
  // first time this is asked or the model is built. Unset: always ready.
  std::function<bool()> modelReady;

  std::string Word() const;
  const ObjectTemplate& Model() const { return model; }
  bool ModelReady() const { return !modelReady || modelReady(); }
  int VictoryMoney() const { return money; }
};

}  // namespace qb
