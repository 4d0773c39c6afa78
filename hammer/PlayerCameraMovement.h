// Tilts the view rig with vertical drags and raises or lowers the model pivot with the
// tilt. The level controller and the tutorial block it together with the hammer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Input.h"

namespace qb {

class Node;

class PlayerCameraMovement : public Component {
 public:
  // --- authored ---
  Node* pivotModel = nullptr;
  Node* pivotHammer = nullptr;  // nothing reads it
  float sensitivityY = 1.5f;    // tilt units per 10 pixels of vertical drag
  float rotationY = 0.0f;
  float maxAngle = 30.0f;
  float minAngle = 30.0f;  // the lower limit is -minAngle
  Touch touch;

  bool IsBlocked = false;

  // Brings an angle past a full turn back by one turn, then clamps it into [min, max].
  static float ClampAngle(float angle, float min, float max);

  // Takes the tilt value (clamped into the limits) and poses the rig and the pivot for
  // it, as a drag that ends there would.
  void Tilt(float value);

  void Update() override;
};

}  // namespace qb
