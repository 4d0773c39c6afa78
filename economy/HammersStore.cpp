/*
 * Turns a tap on an owned hammer into a selection event; a tap on a locked one only refreshes the
 * views.
 */
#include "economy/HammersStore.h"

#include "economy/BaseStoreDataItem.h"
#include "economy/HammerDataItem.h"
#include "economy/StoreObjectItem.h"

namespace qb {

void HammersStore::TapOnItem(StoreObjectItem* view) {
  BaseStoreDataItem* item = view ? view->Data() : nullptr;
  if (!item) {
    Log("[Hammers store] Item data is null");
    return;
  }
  if (item->IsPurchased()) OnHammerSelected.Raise(dynamic_cast<HammerDataItem*>(item));
  // Runs after the event, so a skin saved by a listener during it is in place before the refresh.
  UpdateAllItems();
}

}  // namespace qb
