#include "hammer/HammerRotator.h"

#include "hammer/HammerEffectController.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Require.h"

namespace qb {

void HammerRotator::Update() {
  QB_REQUIRE(_hammerController, "HammerRotator._hammerController set by the scene builder");
  if (_hammerController->IsBlocked) return;
  const Input& in = GetInput();
  if (in.TouchCount() == 0) return;
  float dx = in.GetTouch(0).deltaPosition.x;
  float yaw = GetNode().EulerAngles().y;
  float pitch = _camera ? _camera->EulerAngles().x : 0.0f;
  // The camera's pitch serves for both x and z: with the aim along the node's -x, the z
  // turn is what tilts the aim up and down with the view.
  GetNode().SetRotation(Quat::Euler(pitch, yaw, pitch));
  if ((dx > 0.0f && yaw > minAngle) || (dx < 0.0f && yaw < maxAngle)) {
    Vec3 centre = _pivotPoint ? _pivotPoint->Position() : GetNode().Position();
    GetNode().RotateAround(centre, Vec3::Up(), _sensivity.x * -dx);
  }
}

void HammerRotator::Face(float yaw) {
  const float pitch = _camera ? _camera->EulerAngles().x : 0.0f;
  const Vec3 centre = _pivotPoint ? _pivotPoint->Position() : GetNode().Position();
  GetNode().RotateAround(centre, Vec3::Up(), yaw - GetNode().EulerAngles().y);
  GetNode().SetRotation(Quat::Euler(pitch, yaw, pitch));
}

}  // namespace qb
