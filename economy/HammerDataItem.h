// A store item that is a hammer skin: it selects the hammer model HammerId.
#pragma once

#include "economy/BaseStoreDataItem.h"

namespace qb {

class HammerDataItem : public BaseStoreDataItem {
 public:
  using BaseStoreDataItem::BaseStoreDataItem;

  int _hammerModelIndex = 0;  // authored

  int HammerId() const { return _hammerModelIndex; }
  // Whether this hammer is the saved current skin.
  bool IsSelected() const;
};

}  // namespace qb
