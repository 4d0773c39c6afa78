// One shown item of a store: its icon and a locked mark while it is not owned. The icon
// grows a little while a finger is on it; a click is passed on to the store through OnTap.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"

namespace qb {

class Image;
class Node;
class BaseStoreDataItem;

class StoreObjectItem : public Component, public PointerHandler {
 public:
  // Authored.
  Image* _icon = nullptr;
  Node* _lockedMark = nullptr;
  float hoverResize = 1.1f;

  Event<StoreObjectItem*> OnTap;

  BaseStoreDataItem* Data() const { return _data; }
  virtual void UpdateState(BaseStoreDataItem* item);
  // Bound to the view's click.
  void OnClick() { OnTap.Raise(this); }

  void Start() override;
  void OnPointerEnter(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;

 protected:
  BaseStoreDataItem* _data = nullptr;

 private:
  void SetIconScale(float k);
};

}  // namespace qb
