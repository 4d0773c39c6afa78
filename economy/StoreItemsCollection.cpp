/*
 * Numbers the items on the first DataItems call unless Init has already done so.
 */
#include "economy/StoreItemsCollection.h"

#include "economy/BaseStoreDataItem.h"

namespace qb {

void StoreItemsCollection::Init() {
  // An empty list is not marked as initialized, so items added later still get their numbers.
  if (_dataItems.empty()) return;
  // A null entry still uses up its position: in a list of item, null, item, the last one gets
  // index 2.
  for (std::size_t i = 0; i < _dataItems.size(); ++i)
    if (_dataItems[i]) _dataItems[i]->SetIndex(static_cast<int>(i));
  _initialized = true;
}

const std::vector<std::shared_ptr<BaseStoreDataItem>>& StoreItemsCollection::DataItems() {
  if (!_initialized) Init();
  return _dataItems;
}

}  // namespace qb
