// The handlers an ad controller subscribed to the ad service, kept so that they can all
// be dropped when the controller goes while the service stays.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace qb {

class AdSubscriptions {
 public:
  template <typename... A, typename F>
  void Add(Event<A...>& event, F handler) {
    EventHandle h = event.Subscribe(std::move(handler));
    _drop.push_back([&event, h] { event.Unsubscribe(h); });
  }
  void Clear() {
    for (auto& drop : _drop) drop();
    _drop.clear();
  }

 private:
  std::vector<std::function<void()>> _drop;
};

}  // namespace qb
