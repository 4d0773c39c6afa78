/*
 * Builds the item views and a sorted price list from the collection, then sells random unowned
 * items at the price of the current position. Init has to run first, since the price list stays
 * empty until then and nothing can be bought. The position and the ownership are read back from
 * storage on each use, so the button and the views are refreshed after a purchase, and the button
 * also after each wallet update.
 */
#include "economy/BaseStore.h"

#include <algorithm>

#include "common/GlobalData.h"
#include "economy/BaseStoreDataItem.h"
#include "economy/Player.h"
#include "economy/StoreItemsCollection.h"
#include "economy/StoreObjectItem.h"
#include "effects/ActivatableButton.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace qb {

namespace {
// Without a player the balance is 0, so only a price of 0 or less can be met.
int Balance() { return Player::Singletone ? Player::Singletone->PlayerStuct().playerMoney : 0; }
}  // namespace

// The guard keeps a second call from instantiating the views again and subscribing to the wallet
// twice.
void BaseStore::Init() {
  if (_built) return;
  _built = true;
  _storeItems.clear();
  _itemsPrices.clear();
  if (_collection) {
    for (const auto& item : _collection->DataItems()) {
      if (!item) continue;
      _itemsPrices.push_back(item->price);
      Node* root = GetEngine().Instantiate(_viewPrefab, _objectsOrigin);
      StoreObjectItem* view = root ? root->GetComponentInChildren<StoreObjectItem>(true) : nullptr;
      if (!view) {
        Log("[STORE]: Item view template has no StoreObjectItem");
        continue;
      }
      view->UpdateState(item.get());
      view->OnTap.Subscribe([this](StoreObjectItem* v) { TapOnItem(v); });
      Log("[STORE]: Item added -> " + std::to_string(item->Id()));
      _storeItems.push_back(view);
    }
  }
  // Sorting separates prices from their items: authored prices 300, 100, 200 are charged as 100,
  // 200, 300, whichever item the draw unlocks.
  std::sort(_itemsPrices.begin(), _itemsPrices.end());
  if (Player::Singletone)
    _walletHandle =
        Player::Singletone->ActionPlayerDataUpdate.Subscribe([this](int, const std::string&) { UpdateBuyButtonView(); });
  UpdateBuyButtonView();
}

void BaseStore::OnDestroy() {
  // The wallet callback captures this store, so it must be removed before the store goes away; a
  // handle of 0 means nothing was subscribed.
  if (_walletHandle && Player::Singletone) Player::Singletone->ActionPlayerDataUpdate.Unsubscribe(_walletHandle);
  _walletHandle = 0;
}

// Although const, this can write to the preferences, because reading a missing key creates it.
int BaseStore::CurrentPriceIndex() const { return GlobalData::ReadCreating(*GetServices().prefs, PriceIndexKey()); }

void BaseStore::SetCurrentPriceIndex(int index) { GetServices().prefs->SetInt(PriceIndexKey(), index); }

// A stored position outside the list (a shorter collection after an update, a hand-edited
// store) reads as the nearest end instead of running off the list.
int BaseStore::CurrentPrice() const {
  if (_itemsPrices.empty()) return 0;
  // With three prices a stored 7 reads as index 2 and a stored -1 as index 0. The empty check
  // above is needed because clamp requires its upper bound not to be below the lower.
  int i = std::clamp(CurrentPriceIndex(), 0, static_cast<int>(_itemsPrices.size()) - 1);
  return _itemsPrices[static_cast<std::size_t>(i)];
}

bool BaseStore::CanBuyNext() const { return !_itemsPrices.empty() && Balance() >= CurrentPrice() && !GetPurchaseItems().empty(); }

void BaseStore::UpdateBuyButtonView() {
  Log(std::to_string(CurrentPriceIndex()) + "=?" + std::to_string(_itemsPrices.size()) + " =? " + std::to_string(CurrentPrice()));
  if (_buyBtn)
    if (auto* look = _buyBtn->GetComponent<ActivatableButton>()) look->SetActiveState(CanBuyNext());
  if (_price) _price->text = std::to_string(CurrentPrice());
}

void BaseStore::TryBuyButton() {
  if (!CanBuyNext()) return;
  GiveRandomItem();
  // The price is read before the position moves, so the player pays what the button showed. From
  // position 0 of 100, 200, 300 the charge is 100 and the next price shown is 200.
  const int price = CurrentPrice();
  const int index = CurrentPriceIndex();
  // The position stays on the list's last price once it gets there.
  if (index + 1 < static_cast<int>(_itemsPrices.size())) SetCurrentPriceIndex(index + 1);
  if (Player::Singletone) Player::Singletone->ActionPlayerDeleteMoney.Raise(price);
  UpdateBuyButtonView();
  UpdateAllItems();
}

// The list is rebuilt on each call, so it reflects current ownership. The pointers still belong to
// the collection and must not outlive its items.
std::vector<BaseStoreDataItem*> BaseStore::GetPurchaseItems() const {
  std::vector<BaseStoreDataItem*> out;
  if (!_collection) return out;
  for (const auto& item : _collection->DataItems())
    if (item && !item->IsPurchased()) out.push_back(item.get());
  return out;
}

void BaseStore::GiveRandomItem() {
  std::vector<BaseStoreDataItem*> candidates = GetPurchaseItems();
  if (!candidates.empty()) {
    int k = GetRandom().Range(0, static_cast<int>(candidates.size()));
    candidates[static_cast<std::size_t>(k)]->SetPurchaseState(true);
  }
  // Refreshed here as well because this method is public and can unlock an item without going
  // through the buy button.
  UpdateBuyButtonView();
  UpdateAllItems();
}

void BaseStore::UpdateAllItems() {
  if (!_collection) return;
  const auto& items = _collection->DataItems();
  for (std::size_t i = 0; i < items.size() && i < _storeItems.size(); ++i) _storeItems[i]->UpdateState(items[i].get());
}

void BaseStore::TapOnItem(StoreObjectItem* view) {
  BaseStoreDataItem* item = view ? view->Data() : nullptr;
  if (!item) {
    Log("[Store] Item data is null!");
  } else if (item->IsPurchased()) {
    Log("[Store] Item already purchased!");
  } else {
    item->SetPurchaseState(true);
    view->UpdateState(item);
  }
}

}  // namespace qb
