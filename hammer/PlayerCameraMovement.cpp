/*
 * Turns the vertical drag of the first touch into a clamped tilt, which pitches the rig and slides
 * the model pivot with it.
 */
#include "hammer/PlayerCameraMovement.h"

#include "platform/core/Node.h"

namespace qb {

float PlayerCameraMovement::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return angle < min ? min : (angle > max ? max : angle);
}

void PlayerCameraMovement::Update() {
  const Input& in = GetInput();
  if (IsBlocked || in.TouchCount() == 0) return;
  touch = in.GetTouch(0);
  if (touch.phase != TouchPhase::Moved) return;
  Tilt(rotationY + touch.deltaPosition.y * sensitivityY / 10.0f);
}

void PlayerCameraMovement::Tilt(float value) {
  // Keeping the clamped value means a drag past the limit builds up nothing to undo. At 30 the rig
  // pitches 60 degrees and the pivot sits at -3.28.
  rotationY = ClampAngle(value, -minAngle, maxAngle);
  GetNode().SetEulerAngles({2.0f * rotationY, 0.0f, 0.0f});
  // The pivot sinks as the view rises so the object stays framed.
  if (pivotModel) pivotModel->SetPosition({0.0f, (rotationY + rotationY * -0.125f) * -0.125f, 0.0f});
}

}  // namespace qb
