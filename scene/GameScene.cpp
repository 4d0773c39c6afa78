#include "scene/GameScene.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace qb {

void RegisterGameScenes(Engine& engine, const GameContent& content, GameSceneRefs& refs) {
  engine.RegisterScene(0, [](Engine& e) {
    // The boot scene: it only loads the game scene.
    e.CreateNode("Boot");
    e.LoadScene(1);
  });
  engine.RegisterScene(1, [&content, &refs](Engine& e) {
    (void)content;
    refs.Clear();
    Node& canvasNode = e.CreateNode("Canvas");
    refs.canvas = &canvasNode.AddComponent<Canvas>();
  });
}

}  // namespace qb
