// The "analytics" section of content/tuning.json: where the browser build delivers its
// stored events. Empty (the default) keeps them in the page's outbox; the native
// builds keep theirs in analytics.jsonl and do not read this.
#pragma once

#include <string>

namespace qb {

struct AnalyticsTuning {
  std::string endpoint;  // "" or an http(s) address (AnalyticsService::IsEndpoint)
};

}  // namespace qb
