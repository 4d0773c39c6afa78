/*
 * Writes the owned count to the preferences store and raises the bonus's event after each change,
 * so listeners already read the new value.
 */
#include "economy/BaseBonus.h"

#include "common/GlobalData.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Services.h"

namespace qb {

int BaseBonus::Count() const { return GlobalData::ReadCreating(*GetServices().prefs, CountKey()); }

void BaseBonus::SetCount(int value) {
  GetServices().prefs->SetInt(CountKey(), value);
  OnBonusStateChanged.Raise(this);
}

void BaseBonus::SetIsUsed(bool value) {
  _isUsed = value;
  OnBonusStateChanged.Raise(this);
}

}  // namespace qb
