// The store of hammer skins: tapping an owned hammer selects it. The hammer's skin
// changer listens to OnHammerSelected, switches the model and saves the choice.
#pragma once

#include "economy/BaseStore.h"
#include "platform/core/Event.h"

namespace qb {

class HammerDataItem;

class HammersStore : public BaseStore {
 public:
  Event<HammerDataItem*> OnHammerSelected;

  // What a tap on an item view does (the driver taps through the same path).
  void TapOnItemView(StoreObjectItem* view) { TapOnItem(view); }

 protected:
  void TapOnItem(StoreObjectItem* view) override;
};

}  // namespace qb
