// One sellable item of a store collection (authored data): its price, its icon and its
// index in the collection. Ownership is kept in the preferences store under
// "BaseStoreDataItem" + index, for every kind of item, so reordering the authored list
// moves ownership with the positions, not with the items.
#pragma once

#include <string>

#include "platform/ui/Sprite.h"

namespace qb {

class PlayerPrefs;

class BaseStoreDataItem {
 public:
  static constexpr const char* KEY_PREFIX = "BaseStoreDataItem";

  explicit BaseStoreDataItem(PlayerPrefs* prefs) : _prefs(prefs) {}
  virtual ~BaseStoreDataItem() = default;

  // Authored.
  std::string name;
  int price = 50;
  Sprite icon;

  const std::string& Name() const { return name; }
  int Price() const { return price; }
  const Sprite& Icon() const { return icon; }
  int Id() const { return _id; }

  virtual void SetIndex(int index) { _id = index; }
  virtual bool IsPurchased() const;
  virtual void SetPurchaseState(bool state);
  std::string PurchaseKey() const { return KEY_PREFIX + std::to_string(_id); }

 protected:
  PlayerPrefs* Prefs() const { return _prefs; }

 private:
  PlayerPrefs* _prefs;
  int _id = 0;
};

}  // namespace qb
