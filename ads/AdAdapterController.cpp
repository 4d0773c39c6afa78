/*
 * Passes the game's ad requests on to the rewarded and interstitial controllers, looked up through
 * Instance() per request, so a scene may lack either. Init() must run before the first start tap,
 * which moves _startTime. CanShowInterstitial() reads that time, whereas TryShowInterstitial()
 * leaves the delay to its caller.
 */
#include "ads/AdAdapterController.h"

#include "ads/InterstitialAdsController.h"
#include "ads/RewardedAdsControler.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace qb {

namespace {
// Engine times are sums of frame steps; without a little slack a request exactly the
// delay after the tap could land a rounding error short of it.
constexpr double TIME_SLACK = 1e-6;
}  // namespace

void AdAdapterController::Init() {
  if (!_buttonToPlay) {
    Log("[ADS] The ad gate has no start button: interstitials count from the application's start");
    return;
  }
  _buttonToPlay->Subscribe([this] {
    if (_firstGameForPlayer) {
      _firstGameForPlayer = false;
      _startTime = GetTime().timeExact;
    }
  });
}

void AdAdapterController::TryShowRewardAd(std::function<void()> OnSuccess, const std::string& reason,
                                          std::function<void()> OnFailed) {
  // Wraps the caller's callback so that a missing controller and a failure reported by the
  // controller take the same path: message first, then callback.
  auto failure = [this, OnFailed = std::move(OnFailed)] {
    ShowAdErrorMessage();
    if (OnFailed) OnFailed();
  };
  RewardedAdsControler* rewarded = RewardedAdsControler::Instance();
  if (!rewarded) {
    // A scene without the rewarded controller has no ad to show.
    failure();
    return;
  }
  rewarded->CreateRewardAd(std::move(OnSuccess), reason, failure);
}

bool AdAdapterController::CanShowInterstitial() {
  // With a 90 s delay and no tap yet, interstitials open at 90 s; a first tap at 95 s closes them
  // again until 185 s.
  if (GetTime().timeExact + TIME_SLACK < _startTime + _startAdDelaySeconds) return false;
  InterstitialAdsController* interstitial = InterstitialAdsController::Instance();
  return interstitial && interstitial->CanShow();
}

void AdAdapterController::TryShowInterstitial(std::function<void()> OnSuccess, const std::string& reason,
                                              std::function<void()> OnFailed) {
  InterstitialAdsController* interstitial = InterstitialAdsController::Instance();
  if (!interstitial) {
    if (OnFailed) OnFailed();
    return;
  }
  interstitial->CreateInterstitialAd(std::move(OnSuccess), reason, std::move(OnFailed));
}

// A missing canvas or template is just logged, so the caller's failure callback still runs.
void AdAdapterController::ShowAdErrorMessage() {
  Node* canvas = GetEngine().FindWithTag(MAIN_CANVAS_TAG);
  if (!canvas || !_adErrorPrefab.Valid()) {
    Log("[ADS] Cannot show the ad-error message: no node tagged MainCanvas or no message template");
    return;
  }
  Node* message = GetEngine().Instantiate(_adErrorPrefab, canvas);
  if (message) message->SetLocalPosition({0, 0, 0});
}

}  // namespace qb
