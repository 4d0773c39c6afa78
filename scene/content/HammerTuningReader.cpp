// The "hammer" section of content/tuning.json.
#include <nlohmann/json.hpp>

#include "hammer/HammerTuning.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

namespace {

using namespace json_fields;

// Reads into a local first, so `out` changes only when the number passes. Zero is accepted, which
// suits speeds and distances that may be switched off.
Result<void> ReadNonNegative(const nlohmann::json& obj, const char* key, const std::string& at, float& out) {
  float v = out;
  if (auto p = ReadFloat(obj, key, at, v); !p) return p;
  if (v < 0.0f) return Fail(Where(at, key) + ": expected a number of at least 0");
  out = v;
  return {};
}

// The stricter twin of ReadNonNegative: zero is refused as well. Use it for sizes and durations
// that cannot be nothing.
Result<void> ReadPositive(const nlohmann::json& obj, const char* key, const std::string& at, float& out) {
  float v = out;
  if (auto p = ReadFloat(obj, key, at, v); !p) return p;
  if (v <= 0.0f) return Fail(Where(at, key) + ": expected a number above 0");
  out = v;
  return {};
}

// Fields go into `out` one by one, so a failure at "sides" leaves the four lengths already
// changed. That is harmless only because ParseHammerTuning passes its working copy.
Result<void> ParseShape(const nlohmann::json& section, const std::string& at, HammerShape& out) {
  const nlohmann::json* j = nullptr;
  if (auto p = Section(section, "shape", at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, "shape");
  if (auto p = UnknownKey(*j, {"headLength", "headRadius", "handleLength", "handleRadius", "sides"}, place); !p) return p;
  if (auto p = ReadPositive(*j, "headLength", place, out.headLength); !p) return p;
  if (auto p = ReadPositive(*j, "headRadius", place, out.headRadius); !p) return p;
  if (auto p = ReadPositive(*j, "handleLength", place, out.handleLength); !p) return p;
  if (auto p = ReadPositive(*j, "handleRadius", place, out.handleRadius); !p) return p;
  // Three is the fewest sides that enclose an area.
  if (auto p = ReadInt(*j, "sides", place, out.sides, 3, 64); !p) return p;
  return {};
}

// The file's list replaces the whole existing list; skins are not merged by position or name. Only
// an absent "skins" key keeps the list already there.
Result<void> ParseSkins(const nlohmann::json& section, const std::string& at, std::vector<HammerSkinLook>& out) {
  auto it = section.find("skins");
  if (it == section.end()) return {};
  const std::string place = Where(at, "skins");
  // The store's items select skins by index, so an empty list would leave no hammer.
  if (!it->is_array() || it->empty()) return Fail(place + ": expected a non-empty array of skins");
  std::vector<HammerSkinLook> skins;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& s = (*it)[i];
    // The index counts from 0, so a fault in the third skin is reported under "[2]".
    const std::string one = place + "[" + std::to_string(i) + "]";
    if (!s.is_object()) return Fail(one + ": expected an object");
    if (auto p = UnknownKey(s, {"name", "head", "handle", "band"}, one); !p) return p;
    // Each skin starts from the defaults of HammerSkinLook, not from the skin that held this index
    // before, so a colour left out does not carry over from the old list.
    HammerSkinLook look;
    if (auto p = ReadString(s, "name", one, look.name); !p) return p;
    if (auto p = ReadColor(s, "head", one, look.head); !p) return p;
    if (auto p = ReadColor(s, "handle", one, look.handle); !p) return p;
    if (auto p = ReadColor(s, "band", one, look.band); !p) return p;
    skins.push_back(look);
  }
  // Assigned after the loop, so a fault in a later skin does not leave a half-filled list.
  out = skins;
  return {};
}

// Reads two counts, each bounded by 0 and 200, and then checks their order. Equal counts pass and
// give a fixed number. `lo` and `hi` are written before the order is checked, so callers pass
// fields of a copy.
Result<void> ReadCountRange(const nlohmann::json& obj, const char* minKey, const char* maxKey, const std::string& at, int& lo,
                            int& hi) {
  if (auto p = ReadInt(obj, minKey, at, lo, 0, 200); !p) return p;
  if (auto p = ReadInt(obj, maxKey, at, hi, 0, 200); !p) return p;
  // The order is checked on the resulting pair, not on what the file mentions: with a minimum of 6
  // already in place, a file that gives only a maximum of 4 is refused.
  if (hi < lo) return Fail(Where(at, maxKey) + ": expected at least " + minKey + " (" + std::to_string(lo) + ")");
  return {};
}

// Fills the strike's settings in groups by the range they must keep: count pairs, numbers above
// zero, numbers of at least zero, then the limits that tie fields together. A new field needs its
// key in the UnknownKey list and a read in one of the groups, or the file cannot set it.
Result<void> ParseStrike(const nlohmann::json& section, const std::string& at, StrikeFeelTuning& out) {
  const nlohmann::json* j = nullptr;
  if (auto p = Section(section, "strike", at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, "strike");
  if (auto p = UnknownKey(*j, {"chipsMin",     "chipsMax",    "chipSize",     "chipSpeedMin", "chipSpeedMax", "chipLifetime",
                               "chipGravity",  "dustMin",     "dustMax",      "dustSize",     "dustSpeedMin", "dustSpeedMax",
                               "dustLifetime", "dustSwell",   "dustColor",    "fullYield",    "giveDepth",    "giveDepthDull",
                               "giveSeconds",  "pitchSpread", "volumeSpread", "dullPitch",    "dullVolume"},
                          place);
      !p)
    return p;
  // This function keeps a copy of its own, so unlike ParseShape it leaves `out` unchanged on
  // failure.
  StrikeFeelTuning t = out;
  if (auto p = ReadCountRange(*j, "chipsMin", "chipsMax", place, t.chipsMin, t.chipsMax); !p) return p;
  if (auto p = ReadCountRange(*j, "dustMin", "dustMax", place, t.dustMin, t.dustMax); !p) return p;
  // Each entry pairs a key with a pointer to its field in `t`, so the read lands in the copy. The
  // first entry spells out std::pair because the list's element type is deduced from it; the bare
  // braces after it are converted to that type.
  for (auto [key, value] : {std::pair{"chipSize", &t.chipSize},
                            {"chipLifetime", &t.chipLifetime},
                            {"dustSize", &t.dustSize},
                            {"dustLifetime", &t.dustLifetime},
                            {"fullYield", &t.fullYield},
                            {"giveSeconds", &t.giveSeconds},
                            {"dullPitch", &t.dullPitch}})
    if (auto p = ReadPositive(*j, key, place, *value); !p) return p;
  // These may be zero, which turns the effect off or leaves it without spread; a negative number
  // is still refused.
  for (auto [key, value] : {std::pair{"chipSpeedMin", &t.chipSpeedMin},
                            {"chipSpeedMax", &t.chipSpeedMax},
                            {"chipGravity", &t.chipGravity},
                            {"dustSpeedMin", &t.dustSpeedMin},
                            {"dustSpeedMax", &t.dustSpeedMax},
                            {"dustSwell", &t.dustSwell},
                            {"giveDepth", &t.giveDepth},
                            {"giveDepthDull", &t.giveDepthDull},
                            {"pitchSpread", &t.pitchSpread},
                            {"volumeSpread", &t.volumeSpread},
                            {"dullVolume", &t.dullVolume}})
    if (auto p = ReadNonNegative(*j, key, place, *value); !p) return p;
  // Checked once both ends are read, so the order of the keys in the file does not matter. Equal
  // speeds pass: 2 and 2 is accepted, a minimum of 3 with a maximum of 2 is not.
  if (t.chipSpeedMax < t.chipSpeedMin) return Fail(Where(place, "chipSpeedMax") + ": expected at least chipSpeedMin");
  if (t.dustSpeedMax < t.dustSpeedMin) return Fail(Where(place, "dustSpeedMax") + ": expected at least dustSpeedMin");
  // A squash of the whole object or more would turn it inside out.
  if (t.giveDepth >= 0.5f) return Fail(Where(place, "giveDepth") + ": expected less than 0.5");
  if (t.giveDepthDull >= 0.5f) return Fail(Where(place, "giveDepthDull") + ": expected less than 0.5");
  // A thud may stray only so far that its pitch stays above zero.
  if (t.pitchSpread >= 1.0f) return Fail(Where(place, "pitchSpread") + ": expected less than 1");
  if (auto p = ReadColor(*j, "dustColor", place, t.dustColor); !p) return p;
  out = t;
  return {};
}

}  // namespace

// Reads the hammer section in one pass, stopping at the first fault with a message that names its
// place. Nothing reaches `out.hammer` until every field and nested part has passed. An absent
// section is a success and keeps the current tuning.
Result<void> ParseHammerTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  const nlohmann::json* section = nullptr;
  // Section gets the parent's place and the key separately, so `path` is passed here, while the
  // reads below use `at`, which already includes "hammer".
  if (auto p = Section(root, "hammer", path, section); !p) return p;
  if (!section) return {};
  const nlohmann::json& s = *section;
  const std::string at = path + ": hammer";
  // Done before any read, so a misspelt key stops the load instead of quietly leaving its field at
  // the old value. A new field must be added here as well as read below.
  if (auto p = UnknownKey(
          s, {"turningRate",       "movingSpeed",        "restPosition", "restEuler",      "sensivity",      "minAngle",
              "maxAngle",          "startYaw",           "aimHeight",    "aimDistance",    "turnDistance",   "strikeSeconds",
              "strikeRaisedAngle", "idleRaisedAngle",    "sensitivityY", "cameraMaxAngle", "cameraMinAngle", "orbitRadius",
              "orbitRadiusSpeed",  "orbitRotationSpeed", "shape",        "skins",          "cursor",         "strike"},
          at);
      !p)
    return p;
  // Starting from the current tuning lets the file give only the fields it wants to change.
  HammerTuning t = out.hammer;
  if (auto p = ReadNonNegative(s, "turningRate", at, t.turningRate); !p) return p;
  if (auto p = ReadNonNegative(s, "movingSpeed", at, t.movingSpeed); !p) return p;
  if (auto p = ReadVec3(s, "restPosition", at, t.restPosition); !p) return p;
  if (auto p = ReadVec3(s, "restEuler", at, t.restEuler); !p) return p;
  if (auto p = ReadVec2(s, "sensivity", at, t.sensivity); !p) return p;
  // Both angles may be negative, so only their order is checked. Equal angles pass, and -30 with
  // 45 is fine, but 45 with -30 is refused.
  if (auto p = ReadFloat(s, "minAngle", at, t.minAngle); !p) return p;
  if (auto p = ReadFloat(s, "maxAngle", at, t.maxAngle); !p) return p;
  if (t.minAngle > t.maxAngle) return Fail(at + ".maxAngle: expected at least minAngle (" + std::to_string(t.minAngle) + ")");
  if (auto p = ReadFloat(s, "startYaw", at, t.startYaw); !p) return p;
  if (auto p = ReadFloat(s, "aimHeight", at, t.aimHeight); !p) return p;
  // Must be above zero, while turnDistance on the next line may be zero.
  if (auto p = ReadPositive(s, "aimDistance", at, t.aimDistance); !p) return p;
  if (auto p = ReadNonNegative(s, "turnDistance", at, t.turnDistance); !p) return p;
  if (auto p = ReadPositive(s, "strikeSeconds", at, t.strikeSeconds); !p) return p;
  if (auto p = ReadFloat(s, "strikeRaisedAngle", at, t.strikeRaisedAngle); !p) return p;
  if (auto p = ReadFloat(s, "idleRaisedAngle", at, t.idleRaisedAngle); !p) return p;
  if (auto p = ReadFloat(s, "sensitivityY", at, t.sensitivityY); !p) return p;
  // Unlike minAngle and maxAngle, the two camera angles cannot be negative.
  if (auto p = ReadNonNegative(s, "cameraMaxAngle", at, t.cameraMaxAngle); !p) return p;
  if (auto p = ReadNonNegative(s, "cameraMinAngle", at, t.cameraMinAngle); !p) return p;
  if (auto p = ReadNonNegative(s, "orbitRadius", at, t.orbitRadius); !p) return p;
  if (auto p = ReadNonNegative(s, "orbitRadiusSpeed", at, t.orbitRadiusSpeed); !p) return p;
  // Read without a sign check, so the orbit may be given a negative rotation speed, unlike the
  // radius and its speed above.
  if (auto p = ReadFloat(s, "orbitRotationSpeed", at, t.orbitRotationSpeed); !p) return p;
  // The nested parsers get fields of `t`, which is what lets ParseShape write as it reads: on any
  // failure the copy is dropped.
  if (auto p = ParseShape(s, at, t.shape); !p) return p;
  if (auto p = ParseSkins(s, at, t.skins); !p) return p;
  if (auto p = ParseStrike(s, at, t.strike); !p) return p;
  if (auto p = ReadColor(s, "cursor", at, t.cursor); !p) return p;
  // The only write to the live tuning; any further check has to come before it.
  out.hammer = t;
  return {};
}

}  // namespace qb
