// A store of a collection of items with a rising price list. The buy button does not
// sell a chosen item: it pays the price at the store's current position and unlocks one
// random item the player does not own yet; the position then moves on. The position is
// kept in the preferences store under the store's name + "_priceIndex".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectTemplate.h"

namespace qb {

class StoreItemsCollection;
class StoreObjectItem;
class BaseStoreDataItem;
class Button;
class Text;
class Node;

class BaseStore : public Component {
 public:
  // Authored.
  std::string _storeName = "BaseStore";
  StoreItemsCollection* _collection = nullptr;
  Node* _objectsOrigin = nullptr;
  ObjectTemplate _viewPrefab;  // one item view, carrying a StoreObjectItem
  Button* _buyBtn = nullptr;   // carries an ActivatableButton
  Text* _price = nullptr;

  void Start() override { Init(); }
  void OnDestroy() override;

  // The buy button's action.
  void TryBuyButton();
  // Unlocks one random item that is not owned (the selected one does not change).
  void GiveRandomItem();
  std::vector<BaseStoreDataItem*> GetPurchaseItems() const;

  // For views and the driver.
  const std::vector<StoreObjectItem*>& StoreItems() const { return _storeItems; }
  const std::vector<int>& ItemsPrices() const { return _itemsPrices; }
  int CurrentPriceIndex() const;
  int CurrentPrice() const;
  std::string PriceIndexKey() const { return _storeName + "_priceIndex"; }

 protected:
  void Init();
  virtual void TapOnItem(StoreObjectItem* view);
  void UpdateAllItems();

 private:
  void UpdateBuyButtonView();
  bool CanBuyNext() const;
  void SetCurrentPriceIndex(int index);

  std::vector<int> _itemsPrices;
  std::vector<StoreObjectItem*> _storeItems;
  bool _built = false;
  EventHandle _walletHandle = 0;
};

}  // namespace qb
