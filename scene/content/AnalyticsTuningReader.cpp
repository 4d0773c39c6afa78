// The "analytics" section of content/tuning.json.
#include <nlohmann/json.hpp>

#include "analytics/AnalyticsTuning.h"
#include "platform/services/AnalyticsService.h"
#include "scene/content/ContentText.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

// As with the other sections, an absent "analytics" is a success that changes nothing, and a
// failure leaves `out.analytics` untouched because the checks run on a copy.
Result<void> ParseAnalyticsTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  using namespace json_fields;
  const std::string at = path + ": analytics";
  auto found = root.find("analytics");
  if (found == root.end()) return {};
  if (!found->is_object()) return Fail(at + ": expected an object with the events' \"endpoint\"");
  if (auto p = UnknownKey(*found, {"endpoint"}, at); !p) return p;
  AnalyticsTuning t = out.analytics;
  if (auto p = ReadString(*found, "endpoint", at, t.endpoint); !p) return p;
  // An empty endpoint is a valid setting and skips IsEndpoint. The test is made on the resulting
  // value, so it also covers an endpoint that was already in `out`.
  if (!t.endpoint.empty() && !AnalyticsService::IsEndpoint(t.endpoint))
    return Fail(at +
                ".endpoint: expected \"\" or an http:// or https:// address without spaces, user name or password, of at most " +
                std::to_string(AnalyticsService::MAX_ENDPOINT_LENGTH) + " characters");
  out.analytics = t;
  return {};
}

}  // namespace qb
