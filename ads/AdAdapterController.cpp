#include "ads/AdAdapterController.h"

namespace qb {

void AdAdapterController::Init() { }
bool AdAdapterController::CanShowInterstitial() { return {}; }
void AdAdapterController::TryShowInterstitial(std::function<void()> OnSuccess, const std::string& reason, std::function<void()> OnFailed) { }
void AdAdapterController::TryShowRewardAd(std::function<void()> OnSuccess, const std::string& reason, std::function<void()> OnFailed) { }

}  // namespace qb
