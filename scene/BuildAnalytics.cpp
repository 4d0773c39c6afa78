// Builds the analytics part of the game scene: the level-event reporter, and binds the
// analytics service that every event goes to.
#include "analytics/GameAnalyticsController.h"
#include "analytics/MetricaManager.h"
#include "level/EndGameController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "scene/SceneBuild.h"

namespace qb {

void BuildAnalytics(SceneBuild& b) {
  MetricaManager::Bind(b.engine.GetServices().analytics, &b.engine.Log());
  auto& analytics = b.engine.CreateNode("GameAnalytics").AddComponent<GameAnalyticsController>();
  // The level screen is built first, so its controller and result keeper exist.
  analytics._manager = b.refs.manager;
  analytics._endGameController = b.refs.endGame;
  b.refs.analytics = &analytics;
}

}  // namespace qb
