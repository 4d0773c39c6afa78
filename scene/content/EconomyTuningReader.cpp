// The "economy" section of content/tuning.json.
#include <nlohmann/json.hpp>

#include "economy/EconomyTuning.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

namespace {

using namespace json_fields;

constexpr int MAX_PRICE = 1000000;

// A bonus name becomes a key of the preferences store, so it must be a plain word.
bool IsKeyName(const std::string& s) {
  // The limit is 64 bytes, and an empty name is refused because it could not serve as a key.
  if (s.empty() || s.size() > 64) return false;
  // The cast is needed because std::isalnum is undefined for a negative value, which a byte of
  // non-ASCII text becomes where char is signed.
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Fills one bonus in the caller's working copy. Without the `key` object it returns early and the
// bonus keeps its name and price; with it, either field may still be left out.
Problem ParseBonus(const nlohmann::json& section, const char* key, const std::string& at, BonusTuning& out) {
  const nlohmann::json* j = nullptr;
  if (auto p = Section(section, key, at, j)) return p;
  if (!j) return std::nullopt;
  const std::string place = Where(at, key);
  if (auto p = UnknownKey(*j, {"name", "price"}, place)) return p;
  if (auto p = ReadString(*j, "name", place, out.name)) return p;
  if (auto p = ReadInt(*j, "price", place, out.price, 0, MAX_PRICE)) return p;
  // Tested after merging, so an object holding only a price has its existing name checked too.
  if (!IsKeyName(out.name)) return place + ".name: expected a name of letters, digits and '_' (it names the saved count)";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseEconomyTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  const std::string at = path + ": economy";
  auto found = root.find("economy");
  if (found == root.end()) return std::nullopt;
  if (!found->is_object()) return at + ": expected an object";
  const nlohmann::json* section = &*found;
  if (auto p = UnknownKey(*section, {"bomb", "lamp", "bonusUsesLimited", "storeName", "storeRewardMoney"}, at)) return p;
  // All changes go to this copy and reach `out.economy` in one assignment at the end, so a section
  // that fails at any key changes nothing.
  EconomyTuning t = out.economy;
  if (auto p = ParseBonus(*section, "bomb", at, t.bomb)) return p;
  if (auto p = ParseBonus(*section, "lamp", at, t.lamp)) return p;
  if (auto p = ReadBool(*section, "bonusUsesLimited", at, t.bonusUsesLimited)) return p;
  if (auto p = ReadString(*section, "storeName", at, t.storeName)) return p;
  if (auto p = ReadInt(*section, "storeRewardMoney", at, t.storeRewardMoney, 0, MAX_PRICE)) return p;
  if (!IsKeyName(t.storeName))
    return at + ".storeName: expected a name of letters, digits and '_' (it names the saved price position)";
  // Two bonuses under one name would share one saved count.
  if (t.bomb.name == t.lamp.name) return at + ".lamp.name: expected a name other than the bomb's (\"" + t.bomb.name + "\")";
  out.economy = t;
  return std::nullopt;
}

}  // namespace qb
