/*
 * Runs the hammer store end to end: a collection of items, the store that sells them, and the
 * views a finger taps. A test builds the collection first and the store second, since the store is
 * given the collection; most also make a player first to hold the money. Purchases and taps then
 * change the balance, the ownership flags and the price position, which are read back from the
 * objects, the shared prefs and the log. Which hammer a purchase unlocks is random, so tests check
 * how many are owned instead of which.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "common/GlobalData.h"
#include "economy/HammerDataItem.h"
#include "economy/HammerStoreObject.h"
#include "economy/HammersStore.h"
#include "economy/StoreItemsCollection.h"
#include "effects/ActivatableButton.h"
#include "tests/economy/EconomyFixture.h"

using namespace qb;
using namespace qb::test;

namespace {

// The pointers are filled by MakeCollection and MakeStore and stay null until then. They own
// nothing: the nodes belong to the engine, so they are valid only while it lives.
struct StoreTest : EconomyFixture {
  StoreItemsCollection* collection = nullptr;
  HammersStore* store = nullptr;
  Text* priceLabel = nullptr;
  ActivatableButton* buyLook = nullptr;
  Node* origin = nullptr;

  // A collection of hammers at these prices, numbered and with the first owned, the way
  // the level controller starts it.
  void MakeCollection(std::vector<int> prices) {
    Node& n = engine.CreateNode("Collection");
    collection = &n.AddComponent<StoreItemsCollection>();
    for (std::size_t i = 0; i < prices.size(); ++i) {
      // Each item gets the fixture's prefs, so ownership set on an item can be checked there by
      // key.
      auto item = std::make_shared<HammerDataItem>(&prefs);
      item->price = prices[i];
      // Offset by 10 to keep the hammer number apart from the position: the item at position 2 has
      // hammer 12, so mixing up the two shows at once.
      item->_hammerModelIndex = static_cast<int>(i) + 10;
      collection->_dataItems.push_back(item);
    }
    collection->Init();
    // Must follow Init, which numbers the items, because the number is part of the key under which
    // ownership is stored. The price list must not be empty, as front() needs an item.
    collection->DataItems().front()->SetPurchaseState(true);
  }

  // Needs MakeCollection to have run. All references of the store are set before the frames run,
  // because the store starts during them.
  void MakeStore() {
    Node& panel = UiNode(*canvas, "Store", {0, 0}, {1000, 1600});
    store = &panel.AddComponent<HammersStore>();
    origin = &UiNode(panel, "Items", {0, 200}, {900, 900});
    Node& buy = UiNode(panel, "Buy", {0, -600}, {400, 150});
    buy.AddComponent<Image>();
    store->_buyBtn = &buy.AddComponent<Button>();
    buyLook = &buy.AddComponent<ActivatableButton>();
    priceLabel = &Label(buy, "Price");
    // The button does not know the store, so the tap is connected by hand here; without this a tap
    // on it would buy nothing.
    store->_buyBtn->onClick.Subscribe([this] { store->TryBuyButton(); });
    store->_price = priceLabel;
    store->_collection = collection;
    store->_objectsOrigin = origin;
    // Run once for each view the store builds. The click handler keeps a reference to the view on
    // the same node, so the two share a lifetime.
    store->_viewPrefab = ObjectTemplate{"Item", [](Node& root) {
                                          root.AddComponent<RectTransform>().sizeDelta = {200, 200};
                                          root.AddComponent<Image>();
                                          auto& button = root.AddComponent<Button>();
                                          auto& view = root.AddComponent<HammerStoreObject>();
                                          Node& bg = root.CreateChild("Selected");
                                          bg.AddComponent<RectTransform>();
                                          Node& icon = root.CreateChild("Icon");
                                          icon.AddComponent<RectTransform>();
                                          view._icon = &icon.AddComponent<Image>();
                                          Node& lock = root.CreateChild("Locked");
                                          lock.AddComponent<RectTransform>();
                                          view._lockedMark = &lock;
                                          view._selectedBg = &bg;
                                          button.onClick.Subscribe([&view] { view.OnClick(); });
                                        }};
    Frames(2);  // the store builds its views before its first frame, and they start on the next
    // Side by side, so a tap reaches the one it aims at (the game lays them out in a grid).
    for (std::size_t i = 0; i < store->StoreItems().size(); ++i)
      store->StoreItems()[i]->GetNode().GetComponent<RectTransform>()->anchoredPosition = {
          // Views are 200 wide and 250 apart, leaving gaps of 50: the first three stand at -250, 0
          // and 250.
          250.0f * static_cast<float>(i) - 250.0f, 0};
  }

  // Collects item numbers, not hammer numbers, so the item owned from the start appears as 0.
  std::set<int> Owned() {
    std::set<int> out;
    for (const auto& item : collection->DataItems())
      if (item->IsPurchased()) out.insert(item->Id());
    return out;
  }
  // The index is not checked, so it must be below the number of views; the cast gives null for a
  // view of another type.
  HammerStoreObject* View(int i) { return dynamic_cast<HammerStoreObject*>(store->StoreItems()[static_cast<std::size_t>(i)]); }
};

}  // namespace

TEST_F(StoreTest, ItemsAreNumberedByPositionAndOwnershipIsKeyedByIt) {
  MakeCollection({100, 200, 300});
  const auto& items = collection->DataItems();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[static_cast<std::size_t>(i)]->Id(), i);
  EXPECT_EQ(prefs.GetInt("BaseStoreDataItem0", -1), 1);
  // An item that was never bought has no key at all, rather than a stored 0.
  EXPECT_FALSE(prefs.HasKey("BaseStoreDataItem1"));
  items[2]->SetPurchaseState(true);
  EXPECT_EQ(prefs.GetInt("BaseStoreDataItem2"), 1);
  // Numbering again must not shift the numbers, or stored ownership would pass to other items.
  collection->Init();  // again: same numbers
  EXPECT_EQ(items[2]->Id(), 2);
}

TEST_F(StoreTest, PurchaseDebitsThePositionPriceAndUnlocksOneRandomHammer) {
  MakePlayer();
  SetMoney(150);
  MakeCollection({300, 100, 200});  // the price list is sorted, whatever the order
  MakeStore();
  EXPECT_EQ(store->ItemsPrices(), (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(priceLabel->text, "100");
  EXPECT_TRUE(buyLook->IsActiveState());
  EXPECT_EQ(store->StoreItems().size(), 3u);
  EXPECT_TRUE(engine.Log().Contains("[STORE]: Item added -> 2"));

  // The first price is 100, so 150 - 100 = 50 remains. The position moves to 1, the label to 200,
  // and 50 no longer covers it, so the button fades.
  Tap(store->_buyBtn->GetNode());
  EXPECT_EQ(Money(), 50);
  // The owned set is item 0 plus either 1 or 2, so only its size and the presence of 0 can be
  // relied on.
  EXPECT_EQ(Owned().size(), 2u);
  EXPECT_TRUE(Owned().count(0));
  EXPECT_EQ(prefs.GetInt("BaseStore_priceIndex"), 1);
  EXPECT_EQ(priceLabel->text, "200");
  EXPECT_FALSE(buyLook->IsActiveState());
  EXPECT_FLOAT_EQ(priceLabel->color.a, 0.7f);
  // The selected skin does not change with a purchase.
  EXPECT_EQ(GlobalData::CurrentSkin(prefs), 0);

  Tap(store->_buyBtn->GetNode());  // 50 < 200: nothing
  EXPECT_EQ(Money(), 50);
  EXPECT_EQ(Owned().size(), 2u);
}

TEST_F(StoreTest, RewardUnlocksWithoutMovingThePriceAndTheLastPurchaseEmptiesTheStore) {
  MakePlayer();
  MakeCollection({100, 200, 300});
  MakeStore();
  // The gift unlocks an item but leaves the position at 0, so the next purchase still costs 100:
  // 1000 - 100 = 900.
  store->GiveRandomItem();  // what a watched reward ad does besides paying
  EXPECT_EQ(Owned().size(), 2u);
  EXPECT_EQ(store->CurrentPriceIndex(), 0);
  SetMoney(1000);
  store->TryBuyButton();
  EXPECT_EQ(Money(), 900);
  EXPECT_EQ(Owned().size(), 3u);
  // Everything is owned: faded whatever the balance, the price stays at the final position.
  SetMoney(100000);
  EXPECT_FALSE(buyLook->IsActiveState());
  // One purchase was made, so the position is 1 and the label reads 200; the price of 300 is never
  // reached because the gift took one hammer.
  EXPECT_EQ(priceLabel->text, "200");
  store->TryBuyButton();
  EXPECT_EQ(Money(), 100000);
  // With nothing left to unlock, a gift changes nothing.
  store->GiveRandomItem();
  EXPECT_EQ(Owned().size(), 3u);
}

TEST_F(StoreTest, TappingAnOwnedHammerSelectsItAndMovesTheBackgroundInTheSameTap) {
  MakePlayer();
  MakeCollection({100, 200, 300});
  // Unlocked before the store is built, so its view starts without the lock.
  collection->DataItems()[2]->SetPurchaseState(true);
  MakeStore();
  GlobalData::SetCurrentSkin(prefs, 10);  // item 0's hammer
  // Selects item 0 before the handler is subscribed, so the handler sees only the taps made later.
  store->TapOnItemView(View(0));
  HammerDataItem* selected = nullptr;
  store->OnHammerSelected.Subscribe([&](HammerDataItem* item) {
    selected = item;
    GlobalData::SetCurrentSkin(prefs, item->HammerId());  // what the skin changer does
  });
  EXPECT_TRUE(View(0)->IsSelectedShown());

  Tap(View(2)->GetNode());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->HammerId(), 12);
  EXPECT_TRUE(View(2)->IsSelectedShown());
  EXPECT_FALSE(View(0)->IsSelectedShown());
  EXPECT_TRUE(engine.Log().Contains("2 ----> is selected: True"));

  // A hammer that is not owned unlocks nothing and selects nothing.
  selected = nullptr;
  // Item 1 is still locked. The pointer was set back to null above, so staying null proves that
  // the event was not raised.
  Tap(View(1)->GetNode());
  EXPECT_EQ(selected, nullptr);
  EXPECT_FALSE(collection->DataItems()[1]->IsPurchased());
  EXPECT_TRUE(View(1)->_lockedMark->ActiveSelf());
  EXPECT_FALSE(View(2)->_lockedMark->ActiveSelf());
}

TEST_F(StoreTest, AStoredPositionOffTheListReadsAsItsLastPrice) {
  MakePlayer();
  // Set before the store is built, so the store starts with it. Positions run from 0 to 2 here,
  // and 7 is read as 2.
  prefs.SetInt("BaseStore_priceIndex", 7);
  MakeCollection({100, 200, 300});
  MakeStore();
  EXPECT_EQ(priceLabel->text, "300");
  SetMoney(300);
  store->TryBuyButton();
  // The whole 300 is debited: the price shown for the limited position is also the one charged.
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(Owned().size(), 2u);
}

TEST_F(StoreTest, IconGrowsWhileTheFingerIsOnAnItem) {
  MakePlayer();
  MakeCollection({100, 200});
  MakeStore();
  Image* icon = View(1)->_icon;
  Vec2 p = View(1)->GetNode().GetComponent<RectTransform>()->ScreenRect().Center();
  // Input is only queued here; the frame that follows delivers it to the view, so the scale is
  // checked after the frame.
  engine.GetInput().FingerDown(0, p);
  Frames(1);
  EXPECT_FLOAT_EQ(icon->GetNode().LocalScale().x, 1.1f);
  engine.GetInput().FingerUp(0);
  Frames(1);
  EXPECT_FLOAT_EQ(icon->GetNode().LocalScale().x, 1.0f);
}
