/*
 * Compares the item's hammer with the saved skin; without preferences no hammer counts as
 * selected.
 */
#include "economy/HammerDataItem.h"

#include "common/GlobalData.h"

namespace qb {

bool HammerDataItem::IsSelected() const { return Prefs() && GlobalData::CurrentSkin(*Prefs()) == HammerId(); }

}  // namespace qb
