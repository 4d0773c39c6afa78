/*
 * Init asks the ad service for one banner at the bottom centre, setting its width before creating
 * and showing it; without an ad service it does nothing.
 */
#include "ads/BannerController.h"

#include "common/ProjectMetaData.h"
#include "platform/core/Services.h"
#include "platform/services/AdNetwork.h"

namespace qb {

namespace {
constexpr float BANNER_WIDTH = 500.0f;  // in the ad service's units
}  // namespace

void BannerController::Init() {
  AdNetwork* ads = GetServices().ads;
  if (!ads) return;
  const std::string& unit = ProjectMetaData::AdBannerID();
  ads->SetBannerWidth(unit, BANNER_WIDTH);
  ads->CreateBanner(unit, BannerPosition::BottomCenter);
  ads->ShowBanner(unit);
}

}  // namespace qb
