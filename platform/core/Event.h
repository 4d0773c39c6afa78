// A multicast list of callbacks raised synchronously in subscription order.
// Subscribing or unsubscribing while the list is being raised takes effect from the
// next raise; raising a list with no callbacks does nothing. Authored hook lists
// (filled by the scene builder) are the same type.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qb {

using EventHandle = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventHandle Subscribe(Handler h) {
    EventHandle id = ++_lastId;
    _handlers.push_back({id, std::move(h)});
    return id;
  }

  void Unsubscribe(EventHandle id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
      if (it->id == id) {
        _handlers.erase(it);
        return;
      }
    }
  }

  void Raise(Args... args) const {
    if (_handlers.empty()) return;
    // A snapshot, so handlers that change the list only affect the next raise.
    auto snapshot = _handlers;
    for (auto& e : snapshot) e.fn(args...);
  }

  void Clear() { _handlers.clear(); }
  bool Empty() const { return _handlers.empty(); }
  std::size_t Count() const { return _handlers.size(); }

 private:
  struct Entry {
    EventHandle id;
    Handler fn;
  };
  std::vector<Entry> _handlers;
  EventHandle _lastId = 0;
};

}  // namespace qb
