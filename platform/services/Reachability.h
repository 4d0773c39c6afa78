// Network reachability: which kind of connection, if any, the device reports right now.
// The ad start-up and every analytics event ask it anew, so its answer may change while
// the game runs.
#pragma once

namespace qb {

enum class NetworkKind { None, MobileData, LocalNetwork };

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual NetworkKind InternetReachability() const = 0;
};

}  // namespace qb
