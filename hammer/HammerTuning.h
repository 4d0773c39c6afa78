// The hammer's and the camera's tuning, from the "hammer" section of content/tuning.json:
// glide speeds, the drag turn and its limits, the tilt, the orbit, the aim rig, the
// strike clip, the hammer's shape and its skins. The defaults are the components' own
// where they have one, otherwise what the game ships with.
#pragma once

#include <string>
#include <vector>

#include "hammer/StrikeFeelTuning.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

// One skin of the hammer, by skin index (the store's items name these indices).
struct HammerSkinLook {
  std::string name;
  Color head{0.62f, 0.65f, 0.7f};
  Color handle{0.72f, 0.5f, 0.3f};
  Color band{0.25f, 0.25f, 0.28f};  // the grip and the rings round the head
};

struct HammerShape {
  float headLength = 0.55f;  // along the strike axis
  float headRadius = 0.15f;
  float handleLength = 1.1f;
  float handleRadius = 0.045f;
  int sides = 16;  // of every cylinder
};

struct HammerTuning {
  // HammerEffectController
  float turningRate = 10.0f;
  float movingSpeed = 0.7f;
  // Where the hammer waits between levels, in the camera's frame (+z ahead, +y up): well
  // above the top of the view, whatever the tilt and the screen.
  Vec3 restPosition{1.0f, 3.0f, 1.5f};
  Vec3 restEuler{-20.0f, -30.0f, 20.0f};
  // HammerRotator and the aim rig: the aim ray starts aimDistance along the rig's +x and
  // runs back through the rig's centre, aimHeight above the object's centre; a sideways
  // drag turns the rig about a vertical turnDistance towards the viewer (0: about its
  // own centre, so every aim passes through the object's centre). The yaw limits bound
  // the sweep.
  Vec2 sensivity{0.2f, 0.0f};
  float minAngle = 50.0f;
  float maxAngle = 140.0f;
  float startYaw = 90.0f;
  float aimHeight = 0.7f;
  float aimDistance = 6.0f;
  float turnDistance = 6.0f;
  // The strike clip: one swing per strike interval, raised then down onto the surface.
  float strikeSeconds = 17.0f / 60.0f;
  float strikeRaisedAngle = 45.0f;
  float idleRaisedAngle = 25.0f;
  // PlayerCameraMovement
  float sensitivityY = 1.5f;
  float cameraMaxAngle = 30.0f;
  float cameraMinAngle = 30.0f;
  // PlayerCameraOrbit: a small light that circles the object
  float orbitRadius = 2.0f;
  float orbitRadiusSpeed = 0.5f;
  float orbitRotationSpeed = 80.0f;
  // Look
  HammerShape shape;
  std::vector<HammerSkinLook> skins{HammerSkinLook{"Classic"}};
  Color cursor{1.0f, 1.0f, 1.0f, 0.85f};
  // How each strike answers: dust, chips, the object's give, the thud's spread.
  StrikeFeelTuning strike;
  // Tutorial
};

}  // namespace qb
