#include "hammer/PlayerCameraOrbit.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace qb {

namespace {
constexpr const char* CUBE_TAG = "Cube";
// The distance every later frame keeps, whatever the scene authored for the first.
constexpr float ORBIT_RADIUS = 2.0f;
}  // namespace

bool PlayerCameraOrbit::FindCenter() {
  cube = GetEngine().FindWithTag(CUBE_TAG);
  center = cube;
  if (center) {
    _reportedMissing = false;
    return true;
  }
  // Between levels there may briefly be no object; one line per absence is enough.
  if (!_reportedMissing) Log("[PlayerCameraOrbit] No object tagged Cube: the orbit stays where it is");
  _reportedMissing = true;
  return false;
}

void PlayerCameraOrbit::Start() {
  if (FindCenter()) {
    Vec3 c = center->Position();
    GetNode().SetPosition(c + (GetNode().Position() - c).Normalized() * radius);
  }
  radius = ORBIT_RADIUS;
}

void PlayerCameraOrbit::Update() {
  if (!FindCenter()) return;
  float dt = GetTime().deltaTime;
  Vec3 c = center->Position();
  if (!(reducedMotion && reducedMotion())) GetNode().RotateAround(c, axis, rotationSpeed * dt);
  desiredPosition = c + (GetNode().Position() - c).Normalized() * radius;
  GetNode().SetPosition(Vec3::MoveTowards(GetNode().Position(), desiredPosition, dt * radiusSpeed));
}

}  // namespace qb
