// Builds the economy part of the game scene: the wallet with its settings, the two hint
// bonuses, the hammer collection from content/store.json and the hammer store. The
// store's on-screen parts (item grid, buy button, price) come with the store window.
#include <memory>

#include "economy/BonusBomb.h"
#include "economy/BonusLamp.h"
#include "economy/BonusesController.h"
#include "economy/HammerDataItem.h"
#include "economy/HammersStore.h"
#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "economy/StoreItemsCollection.h"
#include "platform/core/Engine.h"
#include "scene/SceneBuild.h"

namespace qb {

void BuildEconomy(SceneBuild& b) {
  const EconomyTuning& t = b.content.economy;
  GameSceneRefs& r = b.refs;

  Node& playerNode = b.engine.CreateNode("Player");
  auto& settings = playerNode.AddComponent<PlayerSettings>();
  auto& player = playerNode.AddComponent<Player>();
  player.settings = &settings;
  r.player = &player;

  Node& bonusesNode = b.engine.CreateNode("Bonuses");
  auto& bonuses = bonusesNode.AddComponent<BonusesController>();
  auto& bomb = bonusesNode.AddComponent<BonusBomb>();
  bomb.BonusName = t.bomb.name;
  bomb._bonusType = BonusType::Bomb;
  bomb._bonusPrice = t.bomb.price;
  auto& lamp = bonusesNode.AddComponent<BonusLamp>();
  lamp.BonusName = t.lamp.name;
  lamp._bonusType = BonusType::Lamp;
  lamp._bonusPrice = t.lamp.price;
  bonuses._bonuses = {&bomb, &lamp};
  r.bonuses = &bonuses;

  Node& collectionNode = b.engine.CreateNode("HammersCollection");
  auto& collection = collectionNode.AddComponent<StoreItemsCollection>();
  for (const StoreItemDefinition& def : b.content.storeItems) {
    auto item = std::make_shared<HammerDataItem>(b.engine.GetServices().prefs);
    item->name = def.name;
    item->price = def.price;
    item->icon = def.icon;
    item->_hammerModelIndex = def.hammerId;
    collection._dataItems.push_back(item);
  }
  r.hammersCollection = &collection;

  // On a node of its own that is active from the start, so the store builds its views
  // and price list before the first frame, whether or not its window is open.
  Node& storeNode = b.engine.CreateNode("HammersStore");
  auto& store = storeNode.AddComponent<HammersStore>();
  store._storeName = t.storeName;
  store._collection = &collection;
  r.hammersStore = &store;
}

}  // namespace qb
