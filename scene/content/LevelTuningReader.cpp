// The "level" section of content/tuning.json (see LevelTuning.h for what each value
// does). Every value is optional; a wrong one stops the game with its key path.
#include "scene/content/LevelTuning.h"

#include <nlohmann/json.hpp>

#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

namespace {

using namespace json_fields;

// More keys or slots than a phone row can hold is a typo, not a design.
constexpr int MAX_KEYS = 40;
constexpr int MAX_SLOTS = 20;

// Serves both as the built-in backdrop and as the starting point for every entry ParseBackdrops
// reads. The file has no keys for gradient and unlit, so this is where its backdrops get them.
Material DefaultBackdrop(const char* name, Color bottom, Color top) {
  Material m;
  m.name = name;
  m.color = bottom;
  m.gradientTop = top;
  m.gradient = true;
  m.unlit = true;
  return m;
}

// The list from the file replaces the backdrops in `out` rather than adding to them. Entries
// collect in a local list that is moved over only once all have passed, so a failure leaves `out`
// as it was. An empty list is refused, so a successful call leaves at least one backdrop.
Result<void> ParseBackdrops(const nlohmann::json& list, const std::string& place, std::vector<Material>& out) {
  if (!list.is_array() || list.empty()) return Fail(place + ": expected a non-empty list of backdrops");
  std::vector<Material> result;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The index counts from zero: the third entry of "level.backdrops" is reported as
    // "level.backdrops[2]".
    const std::string at = place + "[" + std::to_string(i) + "]";
    const auto& b = list[i];
    if (!b.is_object()) return Fail(at + ": expected an object with \"name\", \"bottom\" and \"top\"");
    if (auto p = UnknownKey(b, {"name", "bottom", "top", "texture"}, at); !p) return p;
    Material m = DefaultBackdrop("", Color::White(), Color::White());
    if (auto p = ReadString(b, "name", at, m.name); !p) return p;
    // "bottom" is the one key an entry must have, so its absence is tested by hand; without this
    // line a forgotten colour would pass as the white placeholder.
    if (!b.contains("bottom")) return Fail(at + ": missing \"bottom\" (the colour at the bottom of the backdrop)");
    if (auto p = ReadColor(b, "bottom", at, m.color); !p) return p;
    // An entry without "top" becomes one flat colour. This has to sit between the two reads:
    // earlier it would copy the white placeholder, later it would overwrite the colour from the
    // file.
    m.gradientTop = m.color;
    if (auto p = ReadColor(b, "top", at, m.gradientTop); !p) return p;
    if (auto p = ReadString(b, "texture", at, m.texture); !p) return p;
    result.push_back(m);
  }
  out = std::move(result);
  return {};
}

// Values go straight into `l`, so after a failure the fields read before it keep their new values.
// A new layout field needs both its name in the key list and a read below; with the read alone,
// its key would be refused as unknown.
Result<void> ParseLayout(const nlohmann::json& j, const std::string& at, LevelLayout& l) {
  if (auto p =
          UnknownKey(j,
                     {"keysPerRow", "keySize", "keyGap", "keysBottom", "keyFontSize", "slotSize", "slotGap", "answerRowBottom",
                      "answerPadding", "slotFontSize", "titleTop", "titleFontSize", "promptBottom", "promptFontSize"},
                     at);
      !p)
    return p;
  if (auto p = ReadInt(j, "keysPerRow", at, l.keysPerRow, 1, MAX_KEYS); !p) return p;
  if (auto p = ReadVec2(j, "keySize", at, l.keySize); !p) return p;
  if (auto p = ReadVec2(j, "keyGap", at, l.keyGap); !p) return p;
  if (auto p = ReadFloat(j, "keysBottom", at, l.keysBottom); !p) return p;
  if (auto p = ReadFloat(j, "keyFontSize", at, l.keyFontSize); !p) return p;
  if (auto p = ReadVec2(j, "slotSize", at, l.slotSize); !p) return p;
  if (auto p = ReadFloat(j, "slotGap", at, l.slotGap); !p) return p;
  if (auto p = ReadFloat(j, "answerRowBottom", at, l.answerRowBottom); !p) return p;
  if (auto p = ReadFloat(j, "answerPadding", at, l.answerPadding); !p) return p;
  if (auto p = ReadFloat(j, "slotFontSize", at, l.slotFontSize); !p) return p;
  if (auto p = ReadFloat(j, "titleTop", at, l.titleTop); !p) return p;
  if (auto p = ReadFloat(j, "titleFontSize", at, l.titleFontSize); !p) return p;
  if (auto p = ReadFloat(j, "promptBottom", at, l.promptBottom); !p) return p;
  if (auto p = ReadFloat(j, "promptFontSize", at, l.promptFontSize); !p) return p;
  // Tested after all the reads, on the value that will be used, whether it came from the file or
  // is the default. One bad side is enough to fail: 80 by 0 is refused.
  if (l.keySize.x <= 0 || l.keySize.y <= 0) return Fail(at + ".keySize: expected a positive width and height");
  if (l.slotSize.x <= 0 || l.slotSize.y <= 0) return Fail(at + ".slotSize: expected a positive width and height");
  return {};
}

// One table drives both the check for unknown keys and the reads, so a new colour needs a single
// new row here and the two can't drift apart.
Result<void> ParseColors(const nlohmann::json& j, const std::string& at, LevelColors& c) {
  struct Entry {
    const char* key;
    // Points into the LevelColors being filled, so reading through the table writes the caller's
    // fields directly.
    Color* value;
  };
  const Entry entries[] = {
      {"key", &c.key},
      {"keyLabel", &c.keyLabel},
      {"keyLabelHighlighted", &c.keyLabelHighlighted},
      {"answerPanel", &c.answerPanel},
      {"slotNormal", &c.slotNormal},
      {"slotCorrect", &c.slotCorrect},
      {"slotWrong", &c.slotWrong},
      {"slotFrozen", &c.slotFrozen},
      {"slotLabel", &c.slotLabel},
      {"slotLabelHighlighted", &c.slotLabelHighlighted},
      {"slotLabelFrozen", &c.slotLabelFrozen},
      {"menuShade", &c.menuShade},
      {"title", &c.title},
      {"prompt", &c.prompt},
      {"promptPill", &c.promptPill},
      {"explosion", &c.explosion},
  };
  std::vector<std::string_view> known;
  for (const Entry& e : entries) known.push_back(e.key);
  if (auto p = UnknownKey(j, known, at); !p) return p;
  for (const Entry& e : entries)
    if (auto p = ReadColor(j, e.key, at, *e.value); !p) return p;
  return {};
}

// Works like ParseLayout: names first, then values written in place, then the limits that need the
// final value.
Result<void> ParseWorld(const nlohmann::json& j, const std::string& at, LevelWorld& w) {
  if (auto p = UnknownKey(j,
                          {"cameraPosition", "cameraFieldOfView", "pivotPosition", "backdropPosition", "backdropSize",
                           "lightEuler", "modelSize", "modelColor"},
                          at);
      !p)
    return p;
  if (auto p = ReadVec3(j, "cameraPosition", at, w.cameraPosition); !p) return p;
  if (auto p = ReadFloat(j, "cameraFieldOfView", at, w.cameraFieldOfView); !p) return p;
  if (auto p = ReadVec3(j, "pivotPosition", at, w.pivotPosition); !p) return p;
  if (auto p = ReadVec3(j, "backdropPosition", at, w.backdropPosition); !p) return p;
  if (auto p = ReadFloat(j, "backdropSize", at, w.backdropSize); !p) return p;
  if (auto p = ReadVec3(j, "lightEuler", at, w.lightEuler); !p) return p;
  if (auto p = ReadFloat(j, "modelSize", at, w.modelSize); !p) return p;
  if (auto p = ReadColor(j, "modelColor", at, w.modelColor); !p) return p;
  if (w.modelSize <= 0.0f) return Fail(at + ".modelSize: expected a positive size in world units");
  // Both ends are excluded: exactly 1 or 179 is refused, while 1.5 and 178.5 pass. A perspective
  // view depends on the tangent of half the angle, which grows without limit towards 180 degrees.
  if (w.cameraFieldOfView <= 1.0f || w.cameraFieldOfView >= 179.0f)
    return Fail(at + ".cameraFieldOfView: expected degrees between 1 and 179");
  return {};
}

}  // namespace

// Starts from the defaults and lays the file's values over them, so a missing "level" section is a
// success. After a failure levelTuning may hold a mix of defaults and file values and is not meant
// for use.
Result<void> ParseLevelTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  LevelTuning& t = out.levelTuning;
  // Clears whatever an earlier call left, so a key that is absent now means its default and not
  // the previous value.
  t = LevelTuning{};
  // Has to follow the reset, which would wipe it. It stays unless the file brings its own
  // "backdrops".
  t.backdrops = {DefaultBackdrop("dusk", Color::Rgb8(255, 179, 138), Color::Rgb8(120, 94, 240))};
  auto it = root.find("level");
  if (it == root.end()) return {};
  // Nested readers extend this prefix, so a bad key size is reported as path, then ":
  // level.layout.keySize: expected a positive width and height".
  const std::string at = path + ": level";
  if (!it->is_object()) return Fail(at + ": expected an object");
  const auto& j = *it;
  // Runs before any value is read: as every key is optional, a misspelt one would otherwise just
  // leave its default in place unnoticed.
  if (auto p = UnknownKey(j,
                          {"keyCount", "slotCount", "pointSpeedRotation", "vibrationClick", "vibrationFail", "backdrops",
                           "layout", "colors", "world"},
                          at);
      !p)
    return p;
  if (auto p = ReadInt(j, "keyCount", at, t.keyCount, 1, MAX_KEYS); !p) return p;
  if (auto p = ReadInt(j, "slotCount", at, t.slotCount, 1, MAX_SLOTS); !p) return p;
  if (auto p = ReadFloat(j, "pointSpeedRotation", at, t.pointSpeedRotation); !p) return p;
  if (auto p = ReadInt(j, "vibrationClick", at, t.vibrationClick, 0, 10000); !p) return p;
  if (auto p = ReadInt(j, "vibrationFail", at, t.vibrationFail, 0, 10000); !p) return p;
  if (auto b = j.find("backdrops"); b != j.end())
    if (auto p = ParseBackdrops(*b, at + ".backdrops", t.backdrops); !p) return p;
  // Shared by the three sections below. This relies on Section setting it afresh on each
  // successful call, since a pointer left over from "layout" would hand that object to
  // ParseColors.
  const nlohmann::json* section = nullptr;
  if (auto p = Section(j, "layout", at, section); !p) return p;
  if (section)
    if (auto p = ParseLayout(*section, at + ".layout", t.layout); !p) return p;
  if (auto p = Section(j, "colors", at, section); !p) return p;
  if (section)
    if (auto p = ParseColors(*section, at + ".colors", t.colors); !p) return p;
  if (auto p = Section(j, "world", at, section); !p) return p;
  if (section)
    if (auto p = ParseWorld(*section, at + ".world", t.world); !p) return p;
  return {};
}

}  // namespace qb
