#include "scene/GameScene.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "scene/SceneBuild.h"

namespace qb {

void RegisterGameScenes(Engine& engine, const GameContent& content, GameSceneRefs& refs) {
  engine.RegisterScene(0, [](Engine& e) {
    // The boot scene: it only loads the game scene.
    e.CreateNode("Boot");
    e.LoadScene(1);
  });
  engine.RegisterScene(1, [&content, &refs](Engine& e) {
    refs.Clear();
    Node& world = e.CreateNode("World");
    Node& canvasNode = e.CreateNode("Canvas");
    refs.canvas = &canvasNode.AddComponent<Canvas>();
    refs.world = &world;
    SceneBuild b{e, content, refs, canvasNode, world};
    BuildWorld(b);
    BuildSound(b);
    BuildAnalytics(b);
    BuildAds(b);
    BuildEconomy(b);
    BuildHammer(b);
    BuildLevelUi(b);
    BuildHud(b);
    BuildWindows(b);
    BuildTutorial(b);
    WireLevel(b);
  });
}

}  // namespace qb
