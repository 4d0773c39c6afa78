// What each part of the game-scene builder works with. The builder calls the parts in
// a fixed order (scene/GameScene.cpp); each creates its nodes and components, sets
// their tuning from the content, and records what others need in `refs`. The last
// step, WireLevel, hands the level controller its collaborators.
#pragma once

#include "scene/GameContent.h"
#include "scene/GameScene.h"

namespace qb {

struct SceneBuild {
  Engine& engine;
  const GameContent& content;
  GameSceneRefs& refs;
  Node& canvas;  // main canvas node (reference canvas 1080 wide)
  Node& world;   // root of the 3D scene
};

void BuildWorld(SceneBuild& b);      // camera, light, backdrop, pivot (level)
void BuildSound(SceneBuild& b);      // sound manager (sound)
void BuildAnalytics(SceneBuild& b);  // analytics controller (analytics)
void BuildAds(SceneBuild& b);        // ad gate, ad controllers, banner, social (ads)
void BuildEconomy(SceneBuild& b);    // wallet, bonuses, store collection (economy)
void BuildHammer(SceneBuild& b);     // hammer rig, camera controls, strike input (hammer)
void BuildLevelUi(SceneBuild& b);    // menu, start button, keyboard, answer row (level)
void BuildDailyCard(SceneBuild& b);  // the day's card over the menu (level)
void BuildHud(SceneBuild& b);        // level caption, wallet labels, skip, bonus buttons (ui/economy)
void BuildWindows(SceneBuild& b);    // window manager and the three windows (ui)
void BuildLevelMap(SceneBuild& b);   // the menu's LEVELS button and the level map window (ui)
void BuildDaily(SceneBuild& b);      // the day's card, the share button, the stats card (level/ui)
void BuildTutorial(SceneBuild& b);   // tutorial hand and hint (tutorial)
void WireLevel(SceneBuild& b);       // the level controller's references (level)

}  // namespace qb
