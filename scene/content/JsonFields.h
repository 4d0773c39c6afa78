// Small readers for the content loaders: each takes a JSON object, a key and the place
// of that object in its file ("tuning.json: level.layout"), fills a value when the key
// is present, and returns a message naming the file, the key and what was expected
// when it holds something else. A missing key keeps the value as it was.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/ReadFile.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "scene/content/ContentText.h"

namespace qb::json_fields {

using Problem = std::optional<std::string>;

// Reads a whole content file as JSON; the message names the file and why it failed.
inline Problem ReadJsonFile(const std::string& path, nlohmann::json& out) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return path + ": cannot be read";
  try {
    out = nlohmann::json::parse(*bytes);
  } catch (const nlohmann::json::exception& e) {  // a number past a double (1e999) is out_of_range, not parse_error
    // The parser quotes the token it stopped in, which can be a whole long line of the file.
    return path + ": not valid JSON (" + Escaped(e.what(), 300) + ")";
  }
  return std::nullopt;
}

inline std::string Where(const std::string& place, const std::string& key) { return place.empty() ? key : place + "." + key; }

// A number past a float's range would be read as an infinity.
inline bool FitsFloat(const nlohmann::json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

inline Problem ReadFloat(const nlohmann::json& obj, const char* key, const std::string& place, float& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (!FitsFloat(*it)) return Where(place, key) + ": expected a number";
  out = it->get<float>();
  return std::nullopt;
}

inline Problem ReadInt(const nlohmann::json& obj, const char* key, const std::string& place, int& out, int min, int max) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max)
    return Where(place, key) + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  out = it->get<int>();
  return std::nullopt;
}

inline Problem ReadBool(const nlohmann::json& obj, const char* key, const std::string& place, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (!it->is_boolean()) return Where(place, key) + ": expected true or false";
  out = it->get<bool>();
  return std::nullopt;
}

inline Problem ReadString(const nlohmann::json& obj, const char* key, const std::string& place, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (!it->is_string()) return Where(place, key) + ": expected a string";
  out = it->get<std::string>();
  return std::nullopt;
}

inline bool FiniteNumbers(const nlohmann::json& arr, std::size_t n) {
  if (!arr.is_array() || arr.size() != n) return false;
  for (const auto& v : arr)
    if (!FitsFloat(v)) return false;
  return true;
}

inline Problem ReadVec2(const nlohmann::json& obj, const char* key, const std::string& place, Vec2& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (!FiniteNumbers(*it, 2)) return Where(place, key) + ": expected [x, y]";
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return std::nullopt;
}

inline Problem ReadVec3(const nlohmann::json& obj, const char* key, const std::string& place, Vec3& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (!FiniteNumbers(*it, 3)) return Where(place, key) + ": expected [x, y, z]";
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return std::nullopt;
}

// Colours are written as designers pick them: "#RRGGBB" or "#RRGGBBAA".
inline Problem ReadColor(const nlohmann::json& obj, const char* key, const std::string& place, Color& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  const std::string expected = Where(place, key) + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
  if (!it->is_string()) return expected;
  const std::string s = it->get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return expected;
  int channel[4] = {0, 0, 0, 255};
  for (std::size_t i = 1; i < s.size(); i += 2) {
    int v = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      const char c = s[j];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return expected;
      v = v * 16 + d;
    }
    channel[(i - 1) / 2] = v;
  }
  out = Color::Rgb8(channel[0], channel[1], channel[2], channel[3]);
  return std::nullopt;
}

// An optional nested object: null when absent, an error when present but not an object.
inline Problem Section(const nlohmann::json& obj, const char* key, const std::string& place, const nlohmann::json*& out) {
  out = nullptr;
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (!it->is_object()) return Where(place, key) + ": expected an object";
  out = &*it;
  return std::nullopt;
}

}  // namespace qb::json_fields
