// Keeps a node circling the level object (the node tagged "Cube") at a set distance.
// Under reduced motion it stops where it is (still at its distance): nothing in view
// circles that the player did not turn.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace qb {

class Node;

class PlayerCameraOrbit : public Component {
 public:
  Node* cube = nullptr;
  Node* center = nullptr;
  Vec3 axis = Vec3::Up();
  Vec3 desiredPosition;
  float radius = 2.0f;
  float radiusSpeed = 0.5f;     // world units per second
  float rotationSpeed = 80.0f;  // degrees per second
  // Optional: asked every frame whether motion is to be kept down (the player's switch).
  std::function<bool()> reducedMotion;

  void Start() override;
  void Update() override;

 private:
  // The tagged object is replaced at every level; find the present one.
  bool FindCenter();
  bool _reportedMissing = false;
};

}  // namespace qb
