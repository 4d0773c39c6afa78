/*
 * Init subscribes to the service's interstitial events and starts the first load; from then on
 * those events drive the cycle. A request that passes CanShow stores its callbacks and shows the
 * ad, then the hidden or display-failed event ends the loop, runs the matching callback and loads
 * the next ad. _isAdLoopStarted ties these together: it refuses a second request meanwhile and
 * keeps the handlers from running callbacks when no request is open.
 */
#include "ads/InterstitialAdsController.h"

#include <algorithm>
#include <cmath>

#include "analytics/MetricaManager.h"
#include "common/ProjectMetaData.h"
#include "platform/core/Services.h"
#include "platform/services/AdNetwork.h"

namespace qb {

namespace {
constexpr const char* AD_TYPE = "interstitial";
constexpr int MAX_RETRY_EXPONENT = 6;
}  // namespace

InterstitialAdsController* InterstitialAdsController::_instance = nullptr;

InterstitialAdsController::~InterstitialAdsController() {
  if (_instance == this) _instance = nullptr;
}

void InterstitialAdsController::Awake() {
  ClaimInstance();
  // The load-failed handler schedules its retry through this string, so the two names must match.
  RegisterMethod("LoadInterstitial", [this] { LoadInterstitial(); });
}

void InterstitialAdsController::OnDestroy() {
  _subscriptions.Clear();
  if (_instance == this) _instance = nullptr;
}

void InterstitialAdsController::ClaimInstance() {
  // The first controller to claim the slot keeps it until it is destroyed; a later one does not
  // replace it.
  if (!_instance) _instance = this;
}

AdNetwork* InterstitialAdsController::Network() const { return GetServices().ads; }

void InterstitialAdsController::Init() {
  // Running the rest twice would subscribe the handlers twice, and each event would then be
  // handled twice.
  if (_isInitialized) return;
  // Changes nothing if Awake has already claimed the slot; it covers an Init that comes first.
  ClaimInstance();
  _isAdLoopStarted = false;
  _isInitialized = true;

  AdNetwork* ads = Network();
  if (!ads) return;
  AdUnitCallbacks& cb = ads->Callbacks(AdKind::Interstitial);
  _subscriptions.Add(cb.loaded, [this](const std::string& id, const AdInfo& info) { OnInterstitialLoadedEvent(id, info); });
  _subscriptions.Add(cb.loadFailed, [this](const std::string& id, const AdError& e) { OnInterstitialLoadFailedEvent(id, e); });
  _subscriptions.Add(cb.displayed, [this](const std::string& id, const AdInfo& info) { OnInterstitialDisplayedEvent(id, info); });
  _subscriptions.Add(cb.clicked, [this](const std::string& id, const AdInfo& info) { OnInterstitialClickedEvent(id, info); });
  _subscriptions.Add(cb.hidden, [this](const std::string& id, const AdInfo& info) { OnInterstitialHiddenEvent(id, info); });
  _subscriptions.Add(cb.displayFailed, [this](const std::string& id, const AdError& e, const AdInfo& info) {
    OnInterstitialAdFailedToDisplayEvent(id, e, info);
  });

  LoadInterstitial();
}

bool InterstitialAdsController::CanShow() {
  AdNetwork* ads = Network();
  return _isInitialized && !_isAdLoopStarted && ads && ads->IsAdReady(AdKind::Interstitial, ProjectMetaData::AdInterstitialID());
}

void InterstitialAdsController::CreateInterstitialAd(std::function<void()> OnEnded, const std::string& _reason,
                                                     std::function<void()> OnFailed) {
  if (CanShow()) {
    _currentAdReason = _reason;
    MetricaManager::SendVideoAvailableEvent(AD_TYPE, _reason, "success");
    // The loop flag and both callbacks are set before ShowAd, so an event delivered during that
    // call already finds them.
    _isAdLoopStarted = true;
    _onFailed = std::move(OnFailed);
    _onEnded = std::move(OnEnded);
    Network()->ShowAd(AdKind::Interstitial, ProjectMetaData::AdInterstitialID());
    MetricaManager::SendVideoStartedEvent(AD_TYPE, _reason, "start");
    return;
  }
  MetricaManager::SendVideoAvailableEvent(AD_TYPE, _reason, "not_available");
  // OnFailed is still intact here, since it is moved away only in the branch that returns above.
  // It runs before this method returns.
  if (OnFailed) OnFailed();
}

void InterstitialAdsController::LoadInterstitial() {
  if (AdNetwork* ads = Network()) ads->LoadAd(AdKind::Interstitial, ProjectMetaData::AdInterstitialID());
}

// A successful load ends the run of failures, so the next failure waits 2 s again.
void InterstitialAdsController::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void InterstitialAdsController::OnInterstitialLoadFailedEvent(const std::string&, const AdError&) {
  retryAttempt++;
  // The counter is already raised, so the first failure waits 2^1 = 2 s and the sixth 2^6 = 64 s;
  // the seventh and later ones stay at 64 s.
  float retryDelay = std::pow(2.0f, static_cast<float>(std::min(MAX_RETRY_EXPONENT, retryAttempt)));
  Invoke("LoadInterstitial", retryDelay);
}

void InterstitialAdsController::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}

void InterstitialAdsController::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  if (_isAdLoopStarted) {
    // Cleared before the callback, so a new request made inside it is not refused because of this
    // loop.
    _isAdLoopStarted = false;
    // A copy, so a callback that makes a new request cannot pull itself away mid-call.
    if (_onFailed) {
      auto onFailed = _onFailed;
      onFailed();
    }
  }
  LoadInterstitial();
}

void InterstitialAdsController::OnInterstitialClickedEvent(const std::string&, const AdInfo&) { _adClicked = true; }

void InterstitialAdsController::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
  if (_isAdLoopStarted) {
    // Unlike the rewarded loop, this one is over before the requester runs.
    _isAdLoopStarted = false;
    if (_onEnded) {
      auto onEnded = _onEnded;
      onEnded();
    }
    MetricaManager::SendVideoWatchEvent(AD_TYPE, _currentAdReason, _adClicked ? "clicked" : "watched");
    _adClicked = false;
  }
  // Outside the test above, so the next ad is fetched even if the event arrives with no loop open.
  LoadInterstitial();
}

}  // namespace qb
