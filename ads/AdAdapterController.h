// The ad gate: every ad request of the game goes through it. Interstitials wait for a
// start delay counted from the player's first tap on the start button (or from the
// application's start before that tap), and a rewarded ad that cannot be shown puts the
// ad-error message on screen before the caller's failure callback runs.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectTemplate.h"

namespace qb {

class AdAdapterController : public Component {
 public:
  // The ad-error message goes under the node with this tag.
  static constexpr const char* MAIN_CANVAS_TAG = "MainCanvas";

  // Authored.
  ObjectTemplate _adErrorPrefab;
  // The start button's tap, handed in by the scene builder.
  Event<>* _buttonToPlay = nullptr;
  float _startAdDelaySeconds = 90.0f;

  // Called once by the level controller while the scene is created.
  void Init();
  // OnSuccess runs only once the player earned the reward.
  void TryShowRewardAd(std::function<void()> OnSuccess, const std::string& reason, std::function<void()> OnFailed = nullptr);
  bool CanShowInterstitial();
  // No start-delay test here: callers ask CanShowInterstitial first.
  void TryShowInterstitial(std::function<void()> OnSuccess, const std::string& reason, std::function<void()> OnFailed);

  bool FirstGameForPlayer() const { return _firstGameForPlayer; }
  double StartTime() const { return _startTime; }

 private:
  void ShowAdErrorMessage();

  bool _firstGameForPlayer = true;
  // Engine time of the first start tap, kept in double like the engine's own clock so
  // that "exactly the delay later" compares as equal.
  double _startTime = 0.0;
};

}  // namespace qb
