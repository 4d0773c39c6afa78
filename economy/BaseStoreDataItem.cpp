/*
 * Stores ownership as 1 or 0; a missing key or a null store reads as not purchased.
 */
#include "economy/BaseStoreDataItem.h"

#include "platform/core/PlayerPrefs.h"

namespace qb {

bool BaseStoreDataItem::IsPurchased() const { return _prefs && _prefs->GetInt(PurchaseKey(), 0) == 1; }

void BaseStoreDataItem::SetPurchaseState(bool state) {
  if (_prefs) _prefs->SetInt(PurchaseKey(), state ? 1 : 0);
}

}  // namespace qb
