// A preferences store held in memory only: the engine's store until the app sets its
// own, and the store of unit tests and of runs that must not touch the disk.
#pragma once

#include <string>

#include "platform/core/PlayerPrefs.h"
#include "platform/core/PrefsValues.h"

namespace qb {

class MemoryPrefs : public PlayerPrefs {
 public:
  bool HasKey(const std::string& key) const override { return _values.count(key) != 0; }
  int GetInt(const std::string& key, int defaultValue = 0) const override { return ReadPrefsInt(_values, key, defaultValue); }
  void SetInt(const std::string& key, int value) override { _values[key] = value; }
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
    return ReadPrefsString(_values, key, defaultValue);
  }
  void SetString(const std::string& key, const std::string& value) override { _values[key] = value; }
  void Save() override {}

 private:
  PrefsMap _values;
};

}  // namespace qb
