// A running engine with the ad and analytics statics bound to test doubles: a fake ad
// service, a recording analytics service and a switchable network.
#pragma once

#include <gtest/gtest.h>

#include "ads/AdsTuning.h"
#include "analytics/MetricaManager.h"
#include "common/ProjectMetaData.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/services/LocalReachability.h"
#include "tests/ads/FakeAdNetwork.h"
#include "tests/analytics/RecordingAnalytics.h"

namespace qb::test {

constexpr double FRAME = 1.0 / 60.0;

inline AdsTuning TestIds() {
  AdsTuning t;
  t.applovinSdkKey = std::string(86, 'k');
  t.adRewardUnitId = "0123456789abcdef";
  t.adInterstitialId = "fedcba9876543210";
  t.adBannerId = "00112233aabbccdd";
  return t;
}

struct AdsFixture : ::testing::Test {
  Engine e;
  LocalReachability reach{true};
  FakeAdNetwork net;
  RecordingAnalytics analytics;
  MemoryPrefs prefs;

  AdsFixture() {
    e.GetServices().ads = &net;
    e.GetServices().analytics = &analytics;
    e.GetServices().reachability = &reach;
    e.GetServices().prefs = &prefs;
    ProjectMetaData::Bind(TestIds(), &reach);
    MetricaManager::Bind(&analytics, &e.Log());
  }
  ~AdsFixture() override {
    ProjectMetaData::Bind(AdsTuning{}, nullptr);
    MetricaManager::Bind(nullptr, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(FRAME);
  }
  void RunUntil(double seconds) {
    while (e.GetTime().timeExact + 1e-9 < seconds) e.RunFrame(FRAME);
  }
};

}  // namespace qb::test
