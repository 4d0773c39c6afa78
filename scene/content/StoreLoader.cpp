// Reads content/store.json: the hammer store's items in display order. The order is
// part of the saved state (ownership is keyed by position), so the list is checked whole
// and the first problem stops the game with one message naming the file, the item's
// position and what was expected.
#include <set>

#include <nlohmann/json.hpp>

#include "economy/StoreItemDefinition.h"
#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"

namespace qb {

namespace {

using namespace json_fields;

constexpr int MAX_PRICE = 1000000;
constexpr int MAX_HAMMER_ID = 1000;

Result<void> Required(const nlohmann::json& obj, const char* key, const std::string& place, const char* what) {
  if (obj.contains(key)) return {};
  return Fail(Where(place, key) + ": missing; expected " + what);
}

Result<void> ParseItem(const nlohmann::json& j, const std::string& place, StoreItemDefinition& item) {
  if (!j.is_object()) return Fail(place + ": expected an object with name, price and hammer");
  if (auto p = UnknownKey(j, {"name", "price", "hammer", "icon", "color"}, place); !p) return p;
  if (auto p = Required(j, "name", place, "the item's name"); !p) return p;
  if (auto p = Required(j, "price", place, "a price in coins"); !p) return p;
  if (auto p = Required(j, "hammer", place, "the index of the hammer skin it unlocks"); !p) return p;
  if (auto p = ReadString(j, "name", place, item.name); !p) return p;
  if (item.name.empty()) return Fail(Where(place, "name") + ": expected a non-empty name");
  if (auto p = ReadInt(j, "price", place, item.price, 0, MAX_PRICE); !p) return p;
  if (auto p = ReadInt(j, "hammer", place, item.hammerId, 0, MAX_HAMMER_ID); !p) return p;
  item.icon.name = "hammer";
  if (auto p = ReadString(j, "icon", place, item.icon.name); !p) return p;
  if (auto p = ReadColor(j, "color", place, item.icon.color); !p) return p;
  return {};
}

}  // namespace

Result<void> LoadStoreContent(const std::string& dir, GameContent& out) {
  const std::string path = dir + "/store.json";
  nlohmann::json j;
  if (auto problem = json_fields::ReadJsonFile(path, j); !problem) return problem;
  if (!j.is_object()) return Fail(path + ": expected a JSON object with a list \"items\"");
  if (auto p = UnknownKey(j, {"items"}, path); !p) return p;
  auto items = j.find("items");
  if (items == j.end() || !items->is_array() || items->empty())
    return Fail(path + ": items: expected a list of at least one item (the first one is owned from the start)");
  std::vector<StoreItemDefinition> list;
  std::set<int> hammers;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const std::string place = path + ": items[" + std::to_string(i) + "]";
    StoreItemDefinition item;
    if (auto p = ParseItem((*items)[i], place, item); !p) return p;
    // A hammer sold twice would leave a purchase that unlocks nothing new.
    if (!hammers.insert(item.hammerId).second)
      return Fail(place + ".hammer: expected a hammer no earlier item sells (" + std::to_string(item.hammerId) + " is taken)");
    list.push_back(item);
  }
  out.storeItems = std::move(list);
  return {};
}

}  // namespace qb
