#include "economy/BaseBonus.h"

#include "common/GlobalData.h"
#include "platform/core/Services.h"
#include "platform/services/PlayerPrefs.h"

namespace qb {

int BaseBonus::Count() const {
  PlayerPrefs* prefs = GetServices().prefs;
  return prefs ? GlobalData::ReadCreating(*prefs, CountKey()) : 0;
}

void BaseBonus::SetCount(int value) {
  if (PlayerPrefs* prefs = GetServices().prefs) prefs->SetInt(CountKey(), value);
  OnBonusStateChanged.Raise(this);
}

void BaseBonus::SetIsUsed(bool value) {
  _isUsed = value;
  OnBonusStateChanged.Raise(this);
}

}  // namespace qb
