// The in-memory view that every preferences store reads from: ints and strings by key.
// A key read as the other type gives the reader's default, as an absent key does.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>

namespace qb {

using PrefsValue = std::variant<int, std::string>;
using PrefsMap = std::map<std::string, PrefsValue>;

inline int ReadPrefsInt(const PrefsMap& values, const std::string& key, int defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

inline std::string ReadPrefsString(const PrefsMap& values, const std::string& key, const std::string& defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

// Stores the value; false when the key already held exactly this value (nothing to save).
inline bool StorePrefsValue(PrefsMap& values, const std::string& key, PrefsValue value) {
  auto it = values.find(key);
  if (it != values.end() && it->second == value) return false;
  values[key] = std::move(value);
  return true;
}

}  // namespace qb
