// navigator.sendBeacon and navigator.onLine as the analytics outbox's way out. A string
// body goes as text/plain, which a collector on another origin takes without a CORS
// preflight.
#pragma once

#include "platform/backend/web/WebAnalyticsOutbox.h"

namespace qb {

class WebBeacon final : public BeaconSender {
 public:
  bool Online() override;
  bool Send(const std::string& url, const std::string& body) override;
};

// The endpoint the hosting page asks for in Module.quorbleAnalyticsEndpoint, set before
// the game's script loads; "" when it sets none. It wins over tuning.json, so one build
// can report to a staging collector (the browser test's own, on 127.0.0.1).
std::string PageAnalyticsEndpoint();

}  // namespace qb
