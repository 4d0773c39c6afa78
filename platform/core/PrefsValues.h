// The in-memory view that every preferences store reads from: ints and strings by key.
// A key read as the other type gives the reader's default, as an absent key does.
#pragma once

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/WritableFile.h"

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

// The whole text as an int, when it is exactly one ("500", "-3"; not " 5", "5x", "1e3").
inline std::optional<int> ExactPrefsInt(const std::string& text) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// The reads of a store that keeps what it found in another type: a value of the other of
// our two types is used when it is the asked one in another form, and every mismatch is
// handed to `report(key, found, used, value)`, `value` being the value used. `foreign` holds values in types of no key of ours;
// its entries have `found` (what it is, in words) and `asInt` (the same number as an int,
// when it is one exactly).
template <class Foreign, class Report>
int ReadPrefsIntReporting(const PrefsMap& values, const std::map<std::string, Foreign>& foreign, const std::string& key,
                          int defaultValue, Report&& report) {
  auto it = values.find(key);
  if (it != values.end()) {
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    const std::string& text = std::get<std::string>(it->second);
    std::optional<int> exact = ExactPrefsInt(text);
    report(key, "text '" + ClipForLog(text, 40) + "' where an int is expected",
           exact ? std::to_string(*exact) : std::to_string(defaultValue) + " (the default)",
           PrefsValue(exact.value_or(defaultValue)));
    return exact.value_or(defaultValue);
  }
  auto f = foreign.find(key);
  if (f == foreign.end()) return defaultValue;
  report(key, f->second.found + " where an int is expected",
         f->second.asInt ? std::to_string(*f->second.asInt) : std::to_string(defaultValue) + " (the default)",
         PrefsValue(f->second.asInt.value_or(defaultValue)));
  return f->second.asInt.value_or(defaultValue);
}

template <class Foreign, class Report>
std::string ReadPrefsStringReporting(const PrefsMap& values, const std::map<std::string, Foreign>& foreign,
                                     const std::string& key, const std::string& defaultValue, Report&& report) {
  auto it = values.find(key);
  if (it != values.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    std::string text = std::to_string(std::get<int>(it->second));
    report(key, "the int " + text + " where text is expected", "'" + text + "'", PrefsValue(text));
    return text;
  }
  auto f = foreign.find(key);
  if (f == foreign.end()) return defaultValue;
  report(key, f->second.found + " where text is expected", "'" + ClipForLog(defaultValue, 40) + "' (the default)",
         PrefsValue(defaultValue));
  return defaultValue;
}

}  // namespace qb
