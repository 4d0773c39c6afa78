// Builds the ads part of the game scene: the ad gate with its ad-error message, the
// rewarded and interstitial controllers, the banner, the ad start-up and the
// social-network start-up, and binds the project's ad identifiers and internet test.
#include "ads/AdAdapterController.h"
#include "ads/AdsInitializer.h"
#include "ads/BannerController.h"
#include "ads/FaceBookInitializer.h"
#include "ads/InterstitialAdsController.h"
#include "ads/RewardedAdsControler.h"
#include "common/ProjectMetaData.h"
#include "effects/FadingMessage.h"
#include "level/ButtonTapTopPlay.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"

namespace qb {

namespace {

// The tuning is captured by copy, so the template does not depend on the caller's reference when
// it builds a message.
ObjectTemplate AdErrorMessage(const AdErrorMessageTuning& t) {
  return ObjectTemplate{AdErrorMessageTuning::NODE_NAME, [t](Node& root) {
                          root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, t.size);
                          Text& label = root.AddComponent<Text>();
                          // Setting the key shows nothing by itself: the words arrive when the
                          // component next applies it, on waking, being enabled or a language
                          // change. It writes to the Text on this same node.
                          root.AddComponent<LocalizedText>().key = "ads.error";
                          label.fontSize = t.fontSize;
                          label.color = t.color;
                          FadingMessage& fade = root.AddComponent<FadingMessage>();
                          fade._movingSpeed = t.movingSpeed;
                          fade._fadingSpeed = t.fadingSpeed;
                        }};
}

}  // namespace

void BuildAds(SceneBuild& b) {
  const AdsTuning& tuning = b.content.ads;
  ProjectMetaData::Bind(tuning, b.engine.GetServices().reachability);
  // A canvas that already carries another tag keeps it.
  if (b.canvas.Tag() == "Untagged") b.canvas.SetTag(AdAdapterController::MAIN_CANVAS_TAG);

  Node& ads = b.engine.CreateNode("Ads");
  // The addresses of these controllers are stored further down, after more nodes have been
  // created, so components must stay where they are in memory.
  auto& rewarded = ads.CreateChild("RewardedAds").AddComponent<RewardedAdsControler>();
  auto& interstitial = ads.CreateChild("InterstitialAds").AddComponent<InterstitialAdsController>();
  auto& banner = ads.CreateChild("BannerAd").AddComponent<BannerController>();

  // The gate receives the address of the start button's OnTap event, not a copy, so the button
  // must live as long as the gate uses it. Without a start button the pointer is null.
  auto& gate = ads.CreateChild("AdAdapter").AddComponent<AdAdapterController>();
  gate._startAdDelaySeconds = tuning.startAdDelaySeconds;
  gate._adErrorPrefab = AdErrorMessage(tuning.adErrorMessage);
  // The level screen is built first.
  gate._buttonToPlay = b.refs.startButton ? &b.refs.startButton->OnTap : nullptr;

  // The initializer holds plain pointers to the three controllers, which is why they are created
  // before it.
  auto& initializer = ads.CreateChild("AdsInitializer").AddComponent<AdsInitializer>();
  initializer._rewardedAds = &rewarded;
  initializer._interstitialAds = &interstitial;
  initializer._bannerAd = &banner;

  ads.CreateChild("FaceBookInitializer").AddComponent<FaceBookInitializer>();

  // Builders that need these controllers must run after this point. The banner is not published in
  // the refs; here only the initializer is given it.
  b.refs.adAdapter = &gate;
  b.refs.adsInitializer = &initializer;
  b.refs.rewardedAds = &rewarded;
  b.refs.interstitialAds = &interstitial;
}

}  // namespace qb
