/*
 * Init subscribes to the service's rewarded events and starts the first load. A request stores its
 * callbacks and shows the ad; the reward event then only sets _rewardRecieved, and it is the
 * hidden handler that pays, reports the watch event and resets the flags. A display failure runs
 * the failure callback instead. Both endings load the next ad, and _adLoopStarted refuses other
 * requests until the ending handler has finished with its callback.
 */
#include "ads/RewardedAdsControler.h"

#include <algorithm>
#include <cmath>

#include "analytics/MetricaManager.h"
#include "common/ProjectMetaData.h"
#include "platform/core/Services.h"
#include "platform/services/AdNetwork.h"

namespace qb {

namespace {
constexpr const char* AD_TYPE = "rewarded";
constexpr int MAX_RETRY_EXPONENT = 6;
}  // namespace

RewardedAdsControler* RewardedAdsControler::_instance = nullptr;

RewardedAdsControler::~RewardedAdsControler() {
  if (_instance == this) _instance = nullptr;
}

void RewardedAdsControler::Awake() {
  ClaimInstance();
  // Invoke finds the retry by this string, so it must stay the same as the one in the load-failed
  // handler.
  RegisterMethod("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

void RewardedAdsControler::OnDestroy() {
  _subscriptions.Clear();
  if (_instance == this) _instance = nullptr;
}

void RewardedAdsControler::ClaimInstance() {
  if (!_instance) _instance = this;
}

AdNetwork* RewardedAdsControler::Network() const { return GetServices().ads; }

void RewardedAdsControler::Init() {
  // Guards against a second set of subscriptions, which would make each event count twice, for
  // example raising retryAttempt by two for one failed load.
  if (_isInitialized) return;
  ClaimInstance();
  _isInitialized = true;

  AdNetwork* ads = Network();
  if (!ads) return;
  AdUnitCallbacks& cb = ads->Callbacks(AdKind::Rewarded);
  _subscriptions.Add(cb.loaded, [this](const std::string& id, const AdInfo& info) { OnRewardedAdLoadedEvent(id, info); });
  _subscriptions.Add(cb.loadFailed, [this](const std::string& id, const AdError& e) { OnRewardedAdLoadFailedEvent(id, e); });
  _subscriptions.Add(cb.displayed, [this](const std::string& id, const AdInfo& info) { OnRewardedAdDisplayedEvent(id, info); });
  _subscriptions.Add(cb.clicked, [this](const std::string& id, const AdInfo& info) { OnRewardedAdClickedEvent(id, info); });
  _subscriptions.Add(cb.revenuePaid,
                     [this](const std::string& id, const AdInfo& info) { OnRewardedAdRevenuePaidEvent(id, info); });
  _subscriptions.Add(cb.hidden, [this](const std::string& id, const AdInfo& info) { OnRewardedAdHiddenEvent(id, info); });
  _subscriptions.Add(cb.displayFailed, [this](const std::string& id, const AdError& e, const AdInfo& info) {
    OnRewardedAdFailedToDisplayEvent(id, e, info);
  });
  _subscriptions.Add(cb.rewardReceived, [this](const std::string& id, const AdReward& r, const AdInfo& info) {
    OnRewardedAdReceivedRewardEvent(id, r, info);
  });

  LoadRewardedAd();
}

bool RewardedAdsControler::CanShow() {
  AdNetwork* ads = Network();
  // False while an ad loop is running, even if the service reports another ad ready.
  return _isInitialized && !_adLoopStarted && ads && ads->IsAdReady(AdKind::Rewarded, ProjectMetaData::AdRewardUnitID());
}

void RewardedAdsControler::CreateRewardAd(std::function<void()> OnReward, const std::string& _reason,
                                          std::function<void()> OnFailed) {
  AdNetwork* ads = Network();
  // Readiness is the service's answer alone: before Init the service reports nothing
  // ready, so the initialisation flag needs no test of its own here.
  if (ads && ads->IsAdReady(AdKind::Rewarded, ProjectMetaData::AdRewardUnitID()) && !_adLoopStarted) {
    _currentAdReason = _reason;
    MetricaManager::SendVideoAvailableEvent(AD_TYPE, _reason, "success");
    // Set together with the callbacks before ShowAd, because the event handlers do nothing for the
    // requester unless the loop is marked as running.
    _adLoopStarted = true;
    _onSuccess = std::move(OnReward);
    _onFailed = std::move(OnFailed);
    ads->ShowAd(AdKind::Rewarded, ProjectMetaData::AdRewardUnitID());
    MetricaManager::SendVideoStartedEvent(AD_TYPE, _reason, "start");
    return;
  }
  MetricaManager::SendVideoAvailableEvent(AD_TYPE, _reason, "not_available");
  // Reached only when the branch above was not taken, so OnFailed has not been moved from. Through
  // the ad gate this call also brings up the error message.
  if (OnFailed) OnFailed();
}

void RewardedAdsControler::LoadRewardedAd() {
  if (AdNetwork* ads = Network()) ads->LoadAd(AdKind::Rewarded, ProjectMetaData::AdRewardUnitID());
}

// Resets the backoff, so a failure after a good load starts again from the shortest delay.
void RewardedAdsControler::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void RewardedAdsControler::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
  retryAttempt++;
  // The exponent is capped, not the counter: attempt 3 waits 2^3 = 8 s, while attempt 10 uses
  // exponent 6 and waits 64 s.
  float retryDelay = std::pow(2.0f, static_cast<float>(std::min(MAX_RETRY_EXPONENT, retryAttempt)));
  Invoke("LoadRewardedAd", retryDelay);
}

void RewardedAdsControler::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

// Only remembered here; the hidden handler turns it into the "clicked" or "watched" result.
void RewardedAdsControler::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) { _adClicked = true; }

void RewardedAdsControler::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {}

// An ad closed without a reported reward runs neither callback, but it still sends the watch event
// and frees the loop.
void RewardedAdsControler::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
  if (_adLoopStarted) {
    // The requester runs while the loop is still marked as running.
    // A copy, so a callback that makes a new request cannot pull itself away mid-call.
    if (_rewardRecieved && _onSuccess) {
      auto onSuccess = _onSuccess;
      onSuccess();
    }
    MetricaManager::SendVideoWatchEvent(AD_TYPE, _currentAdReason, _adClicked ? "clicked" : "watched");
    _adClicked = false;
    _adLoopStarted = false;
    // Cleared with the other flags, so the reward of this ad cannot pay for the next one.
    _rewardRecieved = false;
  }
  LoadRewardedAd();
}

void RewardedAdsControler::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  if (_adLoopStarted) {
    if (_onFailed) {
      auto onFailed = _onFailed;
      // As in the hidden handler, the loop is still marked as running, so a request made inside
      // this callback is refused as "not_available".
      onFailed();
    }
    _adLoopStarted = false;
  }
  LoadRewardedAd();
}

void RewardedAdsControler::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
  // A reward reported while no loop is running is ignored, so it cannot be credited to a later
  // request.
  if (_adLoopStarted) _rewardRecieved = true;
}

}  // namespace qb
