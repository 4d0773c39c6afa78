// Turns the hammer's aim about the pivot when the player drags sideways, within yaw
// limits, and tilts it with the camera so the aim follows the view.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace qb {

class Node;
class HammerEffectController;

class HammerRotator : public Component {
 public:
  // --- authored ---
  HammerEffectController* _hammerController = nullptr;
  Node* _camera = nullptr;
  Node* _pivotPoint = nullptr;
  Vec2 _sensivity;         // x: degrees per pixel of horizontal drag (authored)
  Vec3 _previousMousePos;  // nothing reads it
  float minAngle = 50.0f;
  float maxAngle = 140.0f;

  // Turns the aim to this yaw about the pivot and tilts it with the camera, as drags
  // that end there would leave it (the level tools pose the aim with it).
  void Face(float yaw);

  void Update() override;
};

}  // namespace qb
