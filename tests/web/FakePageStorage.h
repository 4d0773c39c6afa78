// A map standing in for the page's localStorage in the browser build's tests, shared
// with the test after the code under test has taken the storage.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/web/WebPrefs.h"

namespace qb {

struct Page {
  std::map<std::string, std::string> items;
  int writes = 0;
  bool readRefused = false;
  std::string refuseWritesTo;  // a key whose writes fail ("*" for every key)
};

class FakeStorage : public KeyValueStorage {
 public:
  explicit FakeStorage(std::shared_ptr<Page> page) : _page(std::move(page)) {}
  bool Read(const std::string& key, std::optional<std::string>& value, std::string& error) override {
    if (_page->readRefused) {
      error = "SecurityError: storage is disabled";
      return false;
    }
    auto it = _page->items.find(key);
    value = it == _page->items.end() ? std::nullopt : std::optional<std::string>(it->second);
    return true;
  }
  bool Write(const std::string& key, const std::string& value, std::string& error) override {
    if (_page->refuseWritesTo == "*" || _page->refuseWritesTo == key) {
      error = "QuotaExceededError: the quota has been exceeded";
      return false;
    }
    ++_page->writes;
    _page->items[key] = value;
    return true;
  }

 private:
  std::shared_ptr<Page> _page;
};

}  // namespace qb
