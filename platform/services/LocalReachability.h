// Reachability for the builds that have no device network API to ask (desktop, headless,
// browser): the answer is what the command line forced (--network on|off), flipped at
// run time by the driver's `network on|off`. Without a forced answer the device is taken
// as reachable, because these builds talk only to our own local service stand-ins.
#pragma once

#include <optional>

#include "platform/services/Reachability.h"

namespace qb {

class LocalReachability : public Reachability {
 public:
  explicit LocalReachability(std::optional<bool> forced = std::nullopt) : _reachable(forced.value_or(true)) {}

  NetworkKind InternetReachability() const override { return _reachable ? NetworkKind::LocalNetwork : NetworkKind::None; }
  void SetReachable(bool reachable) { _reachable = reachable; }

 private:
  bool _reachable;
};

}  // namespace qb
