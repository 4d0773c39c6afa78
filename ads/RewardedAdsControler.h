// Keeps one rewarded video of the project's unit loading or loaded, shows it on request
// and pays the requester only when the service reported the reward before the ad closed.
// One ad loop (from the show until hidden or failed to display) runs at a time. Failed
// loads retry after 2, 4, 8 ... 64 s. Reached through Instance(); started by the ad
// start-up once the service is ready; game code asks through the ad gate.
#pragma once

#include <functional>
#include <string>

#include "ads/AdSubscriptions.h"
#include "platform/core/Component.h"

namespace qb {

class AdNetwork;
struct AdInfo;
struct AdError;
struct AdReward;

class RewardedAdsControler : public Component {
 public:
  static RewardedAdsControler* Instance() { return _instance; }

  ~RewardedAdsControler() override;
  void Awake() override;
  void OnDestroy() override;

  void Init();
  bool CanShow();
  void CreateRewardAd(std::function<void()> OnReward, const std::string& _reason, std::function<void()> OnFailed);

 private:
  void ClaimInstance();
  AdNetwork* Network() const;
  void LoadRewardedAd();

  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo, const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward, const AdInfo& adInfo);

  static RewardedAdsControler* _instance;

  bool _isInitialized = false;
  int retryAttempt = 0;
  bool _adLoopStarted = false;
  bool _rewardRecieved = false;
  bool _adClicked = false;
  std::string _currentAdReason;
  std::function<void()> _onSuccess;
  std::function<void()> _onFailed;

  AdSubscriptions _subscriptions;
};

}  // namespace qb
