// A shown hammer of the store: the item view plus a background that marks the hammer
// the player strikes with now.
#pragma once

#include "economy/StoreObjectItem.h"

namespace qb {

class HammerStoreObject : public StoreObjectItem {
 public:
  Node* _selectedBg = nullptr;  // authored

  void UpdateState(BaseStoreDataItem* item) override;
  bool IsSelectedShown() const;
};

}  // namespace qb
