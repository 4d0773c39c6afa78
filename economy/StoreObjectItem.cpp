/*
 * Draws one store item and scales its icon while a pointer is over it.
 */
#include "economy/StoreObjectItem.h"

#include "economy/BaseStoreDataItem.h"
#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"

namespace qb {

void StoreObjectItem::UpdateState(BaseStoreDataItem* item) {
  _data = item;
  // _data is already null by now, so a later tap finds no item, though the icon and mark keep
  // their last look.
  if (!item) return;
  if (_icon) item->Icon().ShowOn(*_icon);
  if (_lockedMark) _lockedMark->SetActive(!item->IsPurchased());
}

void StoreObjectItem::SetIconScale(float k) {
  // The scale is set from 1, not multiplied onto the current one, so repeated enters do not add
  // up.
  if (_icon) _icon->GetNode().SetLocalScale(Vec3{1, 1, 1} * k);
}

void StoreObjectItem::Start() { SetIconScale(1.0f); }
void StoreObjectItem::OnPointerEnter(const PointerEventData&) { SetIconScale(hoverResize); }
void StoreObjectItem::OnPointerExit(const PointerEventData&) { SetIconScale(1.0f); }

}  // namespace qb
