// The ad-mediation service as the game uses it: a key and a user id, initialisation with
// a ready callback, one bottom banner, and rewarded and interstitial units that load,
// report whether an ad is ready, and show it.
//
// Every callback is delivered on the main thread from the frame loop, never from inside
// the call that caused it, so a handler may call back into the service freely. Each load
// is answered by exactly one loaded or load-failed callback; each show by exactly one
// hidden or display-failed callback, and a rewarded ad watched to the end reports its
// reward before it is hidden.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace qb {

enum class AdKind { Rewarded, Interstitial };

enum class BannerPosition { TopCenter, BottomCenter };

// What the service reports with most callbacks; the game reads none of it.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  double revenue = 0.0;
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Handed to the ready callback; the game does not read it.
struct AdServiceConfiguration {
  bool initialised = false;
  std::string countryCode;
};

// The callbacks of one ad kind. Interstitial units never raise rewardReceived.
struct AdUnitCallbacks {
  Event<const std::string&, const AdInfo&> loaded;
  Event<const std::string&, const AdError&> loadFailed;
  Event<const std::string&, const AdInfo&> displayed;
  Event<const std::string&, const AdInfo&> clicked;
  Event<const std::string&, const AdInfo&> revenuePaid;
  Event<const std::string&, const AdInfo&> hidden;
  Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
  Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
};

class AdNetwork {
 public:
  using InitialisedCallback = std::function<void(const AdServiceConfiguration&)>;

  virtual ~AdNetwork() = default;

  // --- start-up ---
  // Replaces any earlier callback; called once when the service is ready to load ads.
  virtual void SetInitialisedCallback(InitialisedCallback callback) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void Initialise() = 0;
  virtual bool IsInitialised() const = 0;

  // --- banner ---
  virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;

  // --- full-screen units ---
  virtual AdUnitCallbacks& Callbacks(AdKind kind) = 0;
  virtual void LoadAd(AdKind kind, const std::string& adUnitId) = 0;
  // True only when a loaded ad of the unit can be shown now; false before initialisation.
  virtual bool IsAdReady(AdKind kind, const std::string& adUnitId) const = 0;
  virtual void ShowAd(AdKind kind, const std::string& adUnitId) = 0;
};

}  // namespace qb
