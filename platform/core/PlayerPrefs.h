// The preferences store the game saves into: int and string values by key. Writes are
// visible at once to later reads; the implementation decides when they reach the disk
// (the SQLite store commits each frame's writes together at the end of the frame).
#pragma once

#include <string>

namespace qb {

class PlayerPrefs {
 public:
  virtual ~PlayerPrefs() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Makes every write so far durable (end of frame, quit).
  virtual void Save() = 0;
};

}  // namespace qb
