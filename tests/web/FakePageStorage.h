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
  Result<std::optional<std::string>> Read(const std::string& key) override {
    if (_page->readRefused) return Fail("SecurityError: storage is disabled");
    auto it = _page->items.find(key);
    return it == _page->items.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  Result<void> Write(const std::string& key, const std::string& value) override {
    if (_page->refuseWritesTo == "*" || _page->refuseWritesTo == key)
      return Fail("QuotaExceededError: the quota has been exceeded");
    ++_page->writes;
    _page->items[key] = value;
    return {};
  }

 private:
  std::shared_ptr<Page> _page;
};

}  // namespace qb
