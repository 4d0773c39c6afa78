// Placeholder with the interface the level controller calls; its subsystem fills it in.
#pragma once

#include <functional>
#include <string>
#include "platform/core/Component.h"

namespace qb {

class AdAdapterController : public Component {
 public:
  void Init();
  bool CanShowInterstitial();
  void TryShowInterstitial(std::function<void()> OnSuccess, const std::string& reason, std::function<void()> OnFailed);
  void TryShowRewardAd(std::function<void()> OnSuccess, const std::string& reason, std::function<void()> OnFailed = nullptr);
};

}  // namespace qb
