// The authored list of a store's items, in display order. Init numbers the items by
// their position; those numbers are the items' ownership keys.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

class BaseStoreDataItem;

class StoreItemsCollection : public Component {
 public:
  std::vector<std::shared_ptr<BaseStoreDataItem>> _dataItems;  // authored

  void Init();
  // The items, numbered first when that has not happened yet.
  const std::vector<std::shared_ptr<BaseStoreDataItem>>& DataItems();

 private:
  bool _initialized = false;
};

}  // namespace qb
