// Small readers for the content loaders: each takes a JSON object, a key and the place
// of that object in its file ("tuning.json: level.layout"), fills a value when the key
// is present, and returns a message naming the file, the key and what was expected
// when it holds something else. A missing key keeps the value as it was.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/ReadFile.h"
#include "platform/core/Result.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "scene/content/ContentText.h"

namespace qb::json_fields {

// Reads a whole content file as JSON; the message names the file and why it failed.
inline Result<void> ReadJsonFile(const std::string& path, nlohmann::json& out) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return Fail(path + ": cannot be read");
  try {
    out = nlohmann::json::parse(*bytes);
  } catch (const nlohmann::json::exception& e) {  // a number past a double (1e999) is out_of_range, not parse_error
    // The parser quotes the token it stopped in, which can be a whole long line of the file.
    return Fail(path + ": not valid JSON (" + Escaped(e.what(), 300) + ")");
  }
  return {};
}

inline std::string Where(const std::string& place, const std::string& key) { return place.empty() ? key : place + "." + key; }

// A number past a float's range would be read as an infinity.
inline bool FitsFloat(const nlohmann::json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

inline Result<void> ReadFloat(const nlohmann::json& obj, const char* key, const std::string& place, float& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (!FitsFloat(*it)) return Fail(Where(place, key) + ": expected a number");
  out = it->get<float>();
  return {};
}

inline Result<void> ReadInt(const nlohmann::json& obj, const char* key, const std::string& place, int& out, int min, int max) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max)
    return Fail(Where(place, key) + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  out = it->get<int>();
  return {};
}

inline Result<void> ReadBool(const nlohmann::json& obj, const char* key, const std::string& place, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (!it->is_boolean()) return Fail(Where(place, key) + ": expected true or false");
  out = it->get<bool>();
  return {};
}

inline Result<void> ReadString(const nlohmann::json& obj, const char* key, const std::string& place, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (!it->is_string()) return Fail(Where(place, key) + ": expected a string");
  out = it->get<std::string>();
  return {};
}

inline bool FiniteNumbers(const nlohmann::json& arr, std::size_t n) {
  if (!arr.is_array() || arr.size() != n) return false;
  for (const auto& v : arr)
    if (!FitsFloat(v)) return false;
  return true;
}

inline Result<void> ReadVec2(const nlohmann::json& obj, const char* key, const std::string& place, Vec2& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (!FiniteNumbers(*it, 2)) return Fail(Where(place, key) + ": expected [x, y]");
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return {};
}

inline Result<void> ReadVec3(const nlohmann::json& obj, const char* key, const std::string& place, Vec3& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (!FiniteNumbers(*it, 3)) return Fail(Where(place, key) + ": expected [x, y, z]");
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return {};
}

// Colours are written as designers pick them: "#RRGGBB" or "#RRGGBBAA".
inline Result<void> ReadColor(const nlohmann::json& obj, const char* key, const std::string& place, Color& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  const std::string expected = Where(place, key) + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
  if (!it->is_string()) return Fail(expected);
  const std::string s = it->get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return Fail(expected);
  int channel[4] = {0, 0, 0, 255};
  for (std::size_t i = 1; i < s.size(); i += 2) {
    int v = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      const char c = s[j];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return Fail(expected);
      v = v * 16 + d;
    }
    channel[(i - 1) / 2] = v;
  }
  out = Color::Rgb8(channel[0], channel[1], channel[2], channel[3]);
  return {};
}

// An optional nested object: null when absent, an error when present but not an object.
inline Result<void> Section(const nlohmann::json& obj, const char* key, const std::string& place, const nlohmann::json*& out) {
  out = nullptr;
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  if (!it->is_object()) return Fail(Where(place, key) + ": expected an object");
  out = &*it;
  return {};
}

}  // namespace qb::json_fields
