// Registers the two scenes: the boot scene (build index 0), which holds only GameInit
// and so loads the game scene, and the game scene (build index 1), built part by part.
#include "scene/GameScene.h"

#include "level/GameInit.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "scene/SceneBuild.h"

namespace qb {

void RegisterGameScenes(Engine& engine, const GameContent& content, GameSceneRefs& refs) {
  engine.RegisterScene(0, [](Engine& e) { e.CreateNode("Boot").AddComponent<GameInit>(); });
  engine.RegisterScene(1, [&content, &refs](Engine& e) {
    refs.Clear();
    Node& world = e.CreateNode("World");
    Node& canvasNode = e.CreateNode("Canvas");
    // The ad gate finds the canvas for its error message by this tag.
    canvasNode.SetTag("MainCanvas");
    refs.canvas = &canvasNode.AddComponent<Canvas>();
    refs.canvas->fit = content.ui.layout.canvas;
    refs.world = &world;
    SceneBuild b{e, content, refs, canvasNode, world};
    // The world and the level screen come first: every later part may point at the
    // level controller, the pivot, the camera or the level screen's groups (the HUD
    // puts the bonus buttons into the bonus group). Parts built later draw above the
    // level screen, so the HUD and the windows stay on top of the menu.
    BuildWorld(b);
    BuildLevelUi(b);
    BuildDailyCard(b);
    BuildSound(b);
    BuildAnalytics(b);
    BuildAds(b);
    BuildEconomy(b);
    BuildHammer(b);
    BuildHud(b);
    BuildWindows(b);
    BuildLevelMap(b);
    BuildDaily(b);
    BuildTutorial(b);
    WireLevel(b);
  });
}

}  // namespace qb
