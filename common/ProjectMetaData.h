// The project's ad identifiers and the internet test, read by the ad code and the
// analytics events. The values come from the content's "ads" tuning and the platform's
// reachability service, which the scene builder binds once before anything asks.
// Unbound, the identifiers are empty and there is no internet.
#pragma once

#include <string>

namespace qb {

class Reachability;

// The identifiers the ad network is asked with.
struct AdProjectIds {
  std::string applovinSdkKey;  // 86 characters of letters, digits, '-' and '_'
  std::string adRewardUnitId;  // 16 lowercase hexadecimal digits each
  std::string adInterstitialId;
  std::string adBannerId;
};

class ProjectMetaData {
 public:
  static void Bind(const AdProjectIds& configuration, const Reachability* reachability);

  // Asks the reachability service anew on every call.
  static bool HasInternet();
  static const std::string& ApplovinSdkKey() { return _configuration.applovinSdkKey; }
  static const std::string& AdRewardUnitID() { return _configuration.adRewardUnitId; }
  static const std::string& AdInterstitialID() { return _configuration.adInterstitialId; }
  static const std::string& AdBannerID() { return _configuration.adBannerId; }

 private:
  static AdProjectIds _configuration;
  static const Reachability* _reachability;
};

}  // namespace qb
