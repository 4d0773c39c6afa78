// The "ads" section of content/tuning.json. The key and the unit identifiers are checked
// against the formats the ad service issues, so that a pasted value with a stray space
// or a wrong digit stops the game at load instead of silently showing no ads.
#include <nlohmann/json.hpp>

#include "ads/AdsTuning.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

namespace {

using namespace json_fields;

// ReadFormatted compares these lengths exactly, so one character more or less is refused.
constexpr std::size_t SDK_KEY_LENGTH = 86;
constexpr std::size_t UNIT_ID_LENGTH = 16;

bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Reads one string and accepts it only with exactly `length` characters that all pass `allowed`.
// The work is done on a local copy, so a refused value never reaches `out`.
Result<void> ReadFormatted(const nlohmann::json& obj, const char* key, const std::string& place, std::size_t length,
                           bool (*allowed)(char), const char* what, std::string& out) {
  std::string value = out;
  if (auto p = ReadString(obj, key, place, value); !p) return p;
  // An absent key succeeds before the format check, so the value already in `out` stands even when
  // it does not have the format. A key that is present gets no such pass: an empty string has 0
  // characters and is refused.
  if (!obj.contains(key)) return {};
  bool ok = value.size() == length;
  for (char c : value) ok = ok && allowed(c);
  // The value itself is not repeated: it is a credential.
  if (!ok)
    return Fail(Where(place, key) + ": expected " + std::to_string(length) + " " + what + " (got " +
                std::to_string(value.size()) + " characters)");
  out = value;
  return {};
}

// Reads straight into `m`, so a failure part way leaves the earlier fields changed. ParseAdsTuning
// therefore passes a field of its working copy, not of the live content.
Result<void> ParseErrorMessage(const nlohmann::json& j, const std::string& at, AdErrorMessageTuning& m) {
  if (auto p = UnknownKey(j, {"fontSize", "color", "size", "movingSpeed", "fadingSpeed"}, at); !p) return p;
  if (auto p = ReadFloat(j, "fontSize", at, m.fontSize); !p) return p;
  if (auto p = ReadColor(j, "color", at, m.color); !p) return p;
  if (auto p = ReadVec2(j, "size", at, m.size); !p) return p;
  if (auto p = ReadVec3(j, "movingSpeed", at, m.movingSpeed); !p) return p;
  if (auto p = ReadFloat(j, "fadingSpeed", at, m.fadingSpeed); !p) return p;
  // The range checks look at the values as they stand after reading, so a default that the file
  // leaves alone has to meet them too.
  if (m.fontSize <= 0) return Fail(at + ".fontSize: expected a positive size");
  if (m.size.x <= 0 || m.size.y <= 0) return Fail(at + ".size: expected a positive width and height");
  // Without fading the message would stay on screen for ever.
  if (m.fadingSpeed <= 0) return Fail(at + ".fadingSpeed: expected a positive opacity step");
  return {};
}

}  // namespace

// A root without "ads" is a success and leaves `out` as it was, while "ads" holding something
// other than an object is refused.
Result<void> ParseAdsTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  const std::string at = path + ": ads";
  auto found = root.find("ads");
  if (found == root.end()) return {};
  if (!found->is_object()) return Fail(at + ": expected an object with the ad service key and unit identifiers");
  const nlohmann::json* section = &*found;
  if (auto p = UnknownKey(
          *section, {"sdkKey", "rewardedUnitId", "interstitialUnitId", "bannerUnitId", "startAdDelaySeconds", "adErrorMessage"},
          at);
      !p)
    return p;
  // All reads go into this copy, which starts from the current values; `out.ads` is assigned only
  // after the last check, so a failure leaves it whole.
  AdsTuning t = out.ads;
  const char* keyChars = "characters of letters, digits, '-' and '_'";
  const char* hexDigits = "lowercase hexadecimal digits";
  if (auto p = ReadFormatted(*section, "sdkKey", at, SDK_KEY_LENGTH, IsKeyChar, keyChars, t.applovinSdkKey); !p) return p;
  if (auto p = ReadFormatted(*section, "rewardedUnitId", at, UNIT_ID_LENGTH, IsLowerHex, hexDigits, t.adRewardUnitId); !p)
    return p;
  if (auto p = ReadFormatted(*section, "interstitialUnitId", at, UNIT_ID_LENGTH, IsLowerHex, hexDigits, t.adInterstitialId); !p)
    return p;
  if (auto p = ReadFormatted(*section, "bannerUnitId", at, UNIT_ID_LENGTH, IsLowerHex, hexDigits, t.adBannerId); !p) return p;
  if (auto p = ReadFloat(*section, "startAdDelaySeconds", at, t.startAdDelaySeconds); !p) return p;
  if (t.startAdDelaySeconds < 0) return Fail(at + ".startAdDelaySeconds: expected seconds, 0 or more");
  // Still null after a successful Section call means there is no message section to parse, and the
  // current message tuning is kept.
  const nlohmann::json* message = nullptr;
  if (auto p = Section(*section, "adErrorMessage", at, message); !p) return p;
  if (message)
    if (auto p = ParseErrorMessage(*message, at + ".adErrorMessage", t.adErrorMessage); !p) return p;
  out.ads = t;
  return {};
}

}  // namespace qb
