// The "economy" section of content/tuning.json.
#include <nlohmann/json.hpp>

#include "economy/EconomyTuning.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

namespace {

using namespace json_fields;

// Upper bound for both the bonus prices and the store's money reward.
constexpr int MAX_PRICE = 1000000;

// A bonus name becomes a key of the preferences store, so it must be a plain word.
bool IsKeyName(const std::string& s) {
  // An empty name is refused here, as the loop below would accept it.
  if (s.empty() || s.size() > 64) return false;
  // The cast matters: std::isalnum is undefined for negative values, which bytes above 0x7F give
  // where char is signed.
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Writes directly into `out`, which the caller must be ready to discard on failure. When the
// section is absent it returns early and the bonus keeps its name and price unchecked.
Result<void> ParseBonus(const nlohmann::json& section, const char* key, const std::string& at, BonusTuning& out) {
  const nlohmann::json* j = nullptr;
  if (auto p = Section(section, key, at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, key);
  if (auto p = UnknownKey(*j, {"name", "price"}, place); !p) return p;
  if (auto p = ReadString(*j, "name", place, out.name); !p) return p;
  if (auto p = ReadInt(*j, "price", place, out.price, 0, MAX_PRICE); !p) return p;
  if (!IsKeyName(out.name)) return Fail(place + ".name: expected a name of letters, digits and '_' (it names the saved count)");
  return {};
}

}  // namespace

Result<void> ParseEconomyTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  const std::string at = path + ": economy";
  auto found = root.find("economy");
  if (found == root.end()) return {};
  if (!found->is_object()) return Fail(at + ": expected an object");
  const nlohmann::json* section = &*found;
  if (auto p = UnknownKey(*section, {"bomb", "lamp", "bonusUsesLimited", "storeName", "storeRewardMoney"}, at); !p) return p;
  // The saved names and prices are tried out on this copy, so one bad field rejects the whole
  // section and `out.economy` stays as it was.
  EconomyTuning t = out.economy;
  if (auto p = ParseBonus(*section, "bomb", at, t.bomb); !p) return p;
  if (auto p = ParseBonus(*section, "lamp", at, t.lamp); !p) return p;
  if (auto p = ReadBool(*section, "bonusUsesLimited", at, t.bonusUsesLimited); !p) return p;
  if (auto p = ReadString(*section, "storeName", at, t.storeName); !p) return p;
  if (auto p = ReadInt(*section, "storeRewardMoney", at, t.storeRewardMoney, 0, MAX_PRICE); !p) return p;
  if (!IsKeyName(t.storeName))
    return Fail(at + ".storeName: expected a name of letters, digits and '_' (it names the saved price position)");
  // Two bonuses under one name would share one saved count.
  if (t.bomb.name == t.lamp.name) return Fail(at + ".lamp.name: expected a name other than the bomb's (\"" + t.bomb.name + "\")");
  out.economy = t;
  return {};
}

}  // namespace qb
