// The UI event system: hit-tests this frame's touches against the drawn UI, top-most
// first, and delivers pointer down, up, enter, exit and click to handler components.
// It also answers whether a finger is over a UI element, which the hammer uses to
// ignore touches meant for buttons.
#pragma once

#include <map>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/math/Vec2.h"

namespace qb {

class Node;
class Graphic;
class Engine;

class EventSystem : public EngineModule {
 public:
  void ProcessInput(Engine& engine) override;

  // Is the finger with this id (or, for -1, the primary pointer) over a UI element?
  bool IsPointerOverGameObject(Engine& engine, int fingerId = -1) const;
  // The top-most graphic that takes touches at a screen point, or null.
  Graphic* Raycast(Engine& engine, Vec2 screenPoint) const;
  // Every drawn graphic in draw order (bottom first).
  static std::vector<Graphic*> DrawOrder(Engine& engine);

 private:
  struct Press {
    Node* target = nullptr;
  };
  std::map<int, Press> _presses;
};

}  // namespace qb
