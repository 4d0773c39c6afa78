// The "ads" section of content/tuning.json: the project's ad-mediation key, its three ad
// unit identifiers (the record the ad code and the analytics read, common/), the
// authored interstitial start delay and the look of the ad-error message. The key and
// identifiers are per-build configuration; nothing in the code holds them.
#pragma once

#include <string>

#include "common/ProjectMetaData.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

// The message put on screen when a rewarded ad cannot be shown; it drifts and fades.
struct AdErrorMessageTuning {
  // The name of every message put on screen (the driver counts them by it).
  static constexpr const char* NODE_NAME = "AdErrorMessage";
  float fontSize = 56.0f;
  Color color = Color::White();
  Vec2 size{960.0f, 160.0f};
  Vec3 movingSpeed{0.0f, 1.5f, 0.0f};  // per fixed step
  float fadingSpeed = 0.01f;           // opacity lost per fixed step
};

struct AdsTuning : AdProjectIds {
  float startAdDelaySeconds = 90.0f;  // `AdAdapterController._startAdDelaySeconds`
  AdErrorMessageTuning adErrorMessage;
};

}  // namespace qb
