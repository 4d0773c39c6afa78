// Keeps one interstitial of the project's unit loading or loaded and shows it on request;
// the requester's callback runs whenever the shown ad closes. One ad loop (from the show
// until hidden or failed to display) runs at a time. Failed loads retry after 2, 4, 8
// ... 64 s. Reached through Instance(); started by the ad start-up once the service is
// ready; game code asks through the ad gate.
#pragma once

#include <functional>
#include <string>

#include "ads/AdSubscriptions.h"
#include "platform/core/Component.h"

namespace qb {

class AdNetwork;
struct AdInfo;
struct AdError;

class InterstitialAdsController : public Component {
 public:
  static InterstitialAdsController* Instance() { return _instance; }

  ~InterstitialAdsController() override;
  void Awake() override;
  void OnDestroy() override;

  void Init();
  bool CanShow();
  void CreateInterstitialAd(std::function<void()> OnEnded, const std::string& _reason, std::function<void()> OnFailed);

 private:
  void ClaimInstance();
  AdNetwork* Network() const;
  void LoadInterstitial();

  void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo, const AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);

  static InterstitialAdsController* _instance;

  std::function<void()> _onEnded;
  std::function<void()> _onFailed;
  bool _isAdLoopStarted = false;
  bool _isInitialized = false;
  bool _adClicked = false;
  std::string _currentAdReason;
  int retryAttempt = 0;

  AdSubscriptions _subscriptions;
};

}  // namespace qb
