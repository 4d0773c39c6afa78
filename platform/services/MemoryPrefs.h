// A preferences store held in memory only: for unit tests and for runs that must not
// touch the disk.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/services/PlayerPrefs.h"

namespace qb {

// One map serves both types, so a key holds either an int or a string: setting it as the other
// type replaces the old value, and reading it as the other type gives the caller's default.
class MemoryPrefs : public PlayerPrefs {
 public:
  // True for either type, so GetInt may still give its default for a key that exists.
  bool HasKey(const std::string& key) const override { return _values.count(key) != 0; }
  int GetInt(const std::string& key, int defaultValue = 0) const override {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
  }
  void SetInt(const std::string& key, int value) override { _values[key] = value; }
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
  }
  void SetString(const std::string& key, const std::string& value) override { _values[key] = value; }
  // Nothing to write: values last as long as the object.
  void Save() override {}

 private:
  std::map<std::string, std::variant<int, std::string>> _values;
};

}  // namespace qb
