// An ad service for controller tests: records what the game asks, answers readiness as
// the test sets it, and leaves every callback to the test, which raises them at once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace qb::test {

class FakeAdNetwork : public AdNetwork {
 public:
  void SetInitialisedCallback(InitialisedCallback callback) override { initialisedCallback = std::move(callback); }
  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void SetUserId(const std::string& id) override { userId = id; }
  void Initialise() override { ++initialiseCalls; }
  bool IsInitialised() const override { return initialised; }
  void SetBannerWidth(const std::string& unit, float width) override {
    calls.push_back("width " + unit + " " + std::to_string(static_cast<int>(width)));
  }
  void CreateBanner(const std::string& unit, BannerPosition p) override {
    calls.push_back("create " + unit + (p == BannerPosition::BottomCenter ? " bottom" : " top"));
  }
  void ShowBanner(const std::string& unit) override { calls.push_back("show " + unit); }
  AdUnitCallbacks& Callbacks(AdKind kind) override { return kind == AdKind::Rewarded ? rewarded : interstitial; }
  void LoadAd(AdKind kind, const std::string& unit) override {
    loads.push_back({kind, unit});
    if (onLoad) onLoad(kind, unit);
  }
  bool IsAdReady(AdKind kind, const std::string&) const override {
    auto it = ready.find(kind);
    return it != ready.end() && it->second;
  }
  void ShowAd(AdKind kind, const std::string& unit) override { shows.push_back({kind, unit}); }

  // Completes the start-up as the service would.
  void FinishInitialising() {
    initialised = true;
    if (initialisedCallback) initialisedCallback(AdServiceConfiguration{true, "ZZ"});
  }
  int LoadsOf(AdKind kind) const {
    int n = 0;
    for (auto& l : loads) n += l.first == kind;
    return n;
  }

  InitialisedCallback initialisedCallback;
  std::string sdkKey, userId;
  int initialiseCalls = 0;
  bool initialised = false;
  std::map<AdKind, bool> ready;
  std::vector<std::pair<AdKind, std::string>> loads;
  std::vector<std::pair<AdKind, std::string>> shows;
  std::vector<std::string> calls;  // banner operations in order
  std::function<void(AdKind, const std::string&)> onLoad;
  AdUnitCallbacks rewarded, interstitial;
};

}  // namespace qb::test
