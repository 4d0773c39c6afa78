/*
 * Awake runs Init, which gives up when there is no network or no ad service; otherwise it
 * registers the ready callback, passes the key and user id, and starts the service. The ad
 * controllers are started later, from that callback.
 */
#include "ads/AdsInitializer.h"

#include "ads/BannerController.h"
#include "ads/InterstitialAdsController.h"
#include "ads/RewardedAdsControler.h"
#include "common/ProjectMetaData.h"
#include "platform/core/Services.h"
#include "platform/services/AdNetwork.h"

namespace qb {

namespace {
constexpr const char* USER_ID = "USER_ID";
}  // namespace

void AdsInitializer::Awake() { Init(); }

void AdsInitializer::OnDestroy() {
  // The service outlives the scene; it must not call back into a destroyed component.
  if (_registered)
    if (AdNetwork* ads = GetServices().ads) ads->SetInitialisedCallback(nullptr);
  _registered = false;
}

void AdsInitializer::Init() {
  if (!ProjectMetaData::HasInternet()) return;
  AdNetwork* ads = GetServices().ads;
  if (!ads) return;
  // Registered before Initialise, so a service that reports ready at once still finds the
  // callback.
  ads->SetInitialisedCallback([this](const AdServiceConfiguration&) { OnSdkInitialized(); });
  _registered = true;
  ads->SetSdkKey(ProjectMetaData::ApplovinSdkKey());
  ads->SetUserId(USER_ID);
  ads->Initialise();
}

void AdsInitializer::OnSdkInitialized() {
  Log("[ADS] Ads initialized!");
  // Each controller is optional, and an unassigned one is skipped.
  if (_rewardedAds) _rewardedAds->Init();
  if (_interstitialAds) _interstitialAds->Init();
  if (_bannerAd) _bannerAd->Init();
}

}  // namespace qb
