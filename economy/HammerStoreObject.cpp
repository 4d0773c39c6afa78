/*
 * Extends the base item view's refresh with the background of the selected hammer.
 */
#include "economy/HammerStoreObject.h"

#include <string>

#include "economy/HammerDataItem.h"
#include "platform/core/Node.h"

namespace qb {

void HammerStoreObject::UpdateState(BaseStoreDataItem* item) {
  // The base call comes before the null check so that a null item still replaces the stored data;
  // the background then keeps its last state.
  StoreObjectItem::UpdateState(item);
  if (!item) return;
  auto* hammer = dynamic_cast<HammerDataItem*>(item);
  const bool selected = hammer && hammer->IsSelected();
  if (_selectedBg) _selectedBg->SetActive(selected);
  Log(std::to_string(item->Id()) + " ----> is selected: " + (selected ? "True" : "False"));
}

bool HammerStoreObject::IsSelectedShown() const { return _selectedBg && _selectedBg->ActiveSelf(); }

}  // namespace qb
