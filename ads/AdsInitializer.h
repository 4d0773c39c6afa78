// Starts the ad-mediation service when the game scene is created, but only if the device
// has a network at that moment: ads exist in a run only when they could start then. Once
// the service is ready it starts the rewarded and interstitial controllers and the banner.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class RewardedAdsControler;
class InterstitialAdsController;
class BannerController;

class AdsInitializer : public Component {
 public:
  // Authored.
  RewardedAdsControler* _rewardedAds = nullptr;
  InterstitialAdsController* _interstitialAds = nullptr;
  BannerController* _bannerAd = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void Init();

 private:
  void OnSdkInitialized();
  bool _registered = false;
};

}  // namespace qb
