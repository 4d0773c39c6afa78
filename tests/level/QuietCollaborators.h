// The level controller's required collaborators of the other subsystems, as plain
// instances with nothing to play, show, sell or send: what a test scene of the level
// screen alone wires in their place, so that the controller meets the scene it is built
// for. Each is wired only as far as it must be (no sounds, no items, no ads to show).
#pragma once

#include "ads/AdAdapterController.h"
#include "analytics/GameAnalyticsController.h"
#include "economy/BonusesController.h"
#include "economy/Player.h"
#include "economy/StoreItemsCollection.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "scene/GameScene.h"
#include "sound/SoundManager.h"
#include "ui/LevelView.h"
#include "ui/SkipButtonView.h"

namespace qb::test {

// Fills the ones `refs` does not hold yet; the caption and the skip button follow
// `refs.manager`.
inline void AddQuietCollaborators(Engine& e, GameSceneRefs& refs) {
  Node& n = e.CreateNode("QuietCollaborators");
  if (!refs.player) refs.player = &n.AddComponent<Player>();
  if (!refs.soundManager) refs.soundManager = &n.AddComponent<SoundManager>();
  if (!refs.bonuses) refs.bonuses = &n.AddComponent<BonusesController>();
  if (!refs.adAdapter) refs.adAdapter = &n.AddComponent<AdAdapterController>();
  if (!refs.analytics) refs.analytics = &n.AddComponent<GameAnalyticsController>();
  if (!refs.hammersCollection) refs.hammersCollection = &n.AddComponent<StoreItemsCollection>();
  if (!refs.levelView) {
    auto& caption = n.AddComponent<LevelView>();
    caption._manager = refs.manager;
    caption._levelText = &n.CreateChild("LevelCaption").AddComponent<Text>();
    refs.levelView = &caption;
  }
  if (!refs.skipButton) {
    auto& skip = n.AddComponent<SkipButtonView>();
    skip._manager = refs.manager;
    skip._adAdapter = refs.adAdapter;
    skip._skipButton = &n.CreateChild("SkipButton").AddComponent<Button>();
    refs.skipButton = &skip;
  }
}

// The same, handed straight to a controller a test wires by hand.
inline void AddQuietCollaborators(Engine& e, QuorbleManager& m) {
  GameSceneRefs refs;
  refs.manager = &m;
  AddQuietCollaborators(e, refs);
  m._playerData = refs.player;
  m._soundManager = refs.soundManager;
  m._bonusesController = refs.bonuses;
  m._adAdapter = refs.adAdapter;
  m._gameAnalytics = refs.analytics;
  m._hammersCollection = refs.hammersCollection;
  m._levelView = refs.levelView;
  m._skipButtonView = refs.skipButton;
}

}  // namespace qb::test
