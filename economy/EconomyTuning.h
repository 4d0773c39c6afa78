// The economy's tuning, from the "economy" section of content/tuning.json: the two
// bonuses (their names, which form their count keys, and their prices), the once-per-
// level rule, the store's name (which forms its price-position key) and the coins a
// watched store ad pays. The defaults are what a missing value means.
#pragma once

#include <string>

namespace qb {

struct BonusTuning {
  std::string name;  // count key prefix: name + "_spell"
  int price = 0;
};

// Coins the day's level pays on top of its own reward, once a day.
constexpr int DAILY_BONUS_MONEY = 50;

struct EconomyTuning {
  BonusTuning bomb{"BonusBomb", 40};
  BonusTuning lamp{"BonusLamp", 30};
  bool bonusUsesLimited = true;
  std::string storeName = "BaseStore";
  int storeRewardMoney = 60;
};

}  // namespace qb
