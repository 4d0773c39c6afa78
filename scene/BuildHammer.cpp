// Builds the hammer and camera part of the game scene: the tilting view rig, the aim
// rig that carries the aim ray's start and turns with sideways drags, the visible
// hammer that glides to where the ray meets the object (its skins, strike clip and hit
// sound), the strike input with its hit cursor and reveal burst, and a small light that
// circles the object.
//
// One mount carries the level pivot, the view rig and the aim rig, so the tilt's rise
// and fall of the pivot moves the whole stage together: the camera turns about the
// object's centre and the object keeps its place on screen at every tilt.
//
// The aim rig sits aimHeight above the object's centre; its ray starts aimDistance
// behind it along its +z and runs forward through that centre. The rig takes the
// camera's pitch, so with the rig facing the way the camera looks the aim is the view's
// own line of sight at every tilt, and the struck point is the middle of what the player
// sees (startYaw is the camera's own yaw). Sideways drags turn the rig about a vertical turnDistance back along the aim (0:
// about its own centre, so every aim the player can reach passes through the object's
// centre and no tilt or sweep leaves the hammer striking the air).
#include <cmath>
#include <memory>
#include <string>

#include "deformation/TestDeform.h"
#include "deformation/UITouchChecker.h"
#include "hammer/HammerEffectController.h"
#include "hammer/HammerItem.h"
#include "hammer/HammerModel.h"
#include "hammer/HammerRotator.h"
#include "hammer/HammerSkinChanger.h"
#include "hammer/PlayerCameraMovement.h"
#include "hammer/PlayerCameraOrbit.h"
#include "hammer/ShardBurst.h"
#include "hammer/StrikeFeel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Glow.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"
#include "sound/LoopSoundAnimationPlayer.h"

namespace qb {

namespace {

constexpr const char* GRIP_PATH = "Pose/Grip";
// How the model sits in the look frame the strike input builds (forward out of the
// surface and a little up, up along the surface normal as far as it can): the head comes
// down at the surface from above and the handle points off to the right, so the player
// sees a hammer from the side rather than the end of its head.
Quat ModelPose() { return Quat::AngleAxis(90.0f, Vec3::Right()) * Quat::AngleAxis(90.0f, Vec3::Up()); }

TransformKey Raised(float time, float degrees) {
  TransformKey k;
  k.time = time;
  k.rotation = Quat::Euler(degrees, 0.0f, 0.0f);
  return k;
}

std::shared_ptr<AnimationClip> PoseClip(const char* name, float length, bool loop, std::vector<TransformKey> keys) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  AnimationTrack track;
  track.path = GRIP_PATH;
  track.animatePosition = false;
  track.keys = std::move(keys);
  clip->tracks.push_back(std::move(track));
  return clip;
}

// Idle: the head held a little off the surface. Hit: one swing per strike interval,
// landing just before the interval ends, where the strike input's strike falls.
std::shared_ptr<AnimatorController> HammerAnimator(const HammerTuning& t, std::shared_ptr<const AnimationClip>& hitClip) {
  const float L = t.strikeSeconds;
  const float rebound = t.idleRaisedAngle * 0.4f;
  auto idle = PoseClip("HammerIdle", 1.0f, true, {Raised(0.0f, t.idleRaisedAngle)});
  auto hit =
      PoseClip("HammerHit", L, true,
               {Raised(0.0f, rebound), Raised(0.5f * L, t.strikeRaisedAngle), Raised(0.94f * L, 0.0f), Raised(L, rebound)});
  hitClip = hit;
  auto c = std::make_shared<AnimatorController>();
  c->AddBool(TestDeform::HIT_PARAMETER);
  int i = c->AddState("Idle", idle);
  int h = c->AddState("Hit", hit);
  c->AddTransition(i, h, {{TestDeform::HIT_PARAMETER, true}});
  c->AddTransition(h, i, {{TestDeform::HIT_PARAMETER, false}});
  return c;
}

Node& Marker(Node& parent, const char* name, float size, Color color) {
  Node& n = parent.CreateChild(name);
  Node& body = n.CreateChild("Body");
  body.SetLocalPosition({0.0f, -size * 0.5f, 0.0f});  // centred on the node
  body.AddComponent<MeshFilter>().mesh = HammerModel::Cylinder(size * 0.5f, size, 10);
  Material m;
  m.name = name;
  m.color = color;
  m.unlit = true;
  body.AddComponent<MeshRenderer>().material = m;
  return n;
}

ObjectTemplate RevealBurst(const HammerTuning& t) {
  std::vector<Color> colors;
  for (const auto& s : t.skins) colors.push_back(s.head);
  colors.push_back(Color::White());
  return ObjectTemplate{"RevealBurst", [colors](Node& root) { root.AddComponent<ShardBurst>().colors = colors; }};
}

}  // namespace

void BuildHammer(SceneBuild& b) {
  const HammerTuning& t = b.content.hammer;
  GameSceneRefs& r = b.refs;
  Node* camera = r.camera;

  // --- camera tilt: the view rig pitches about the object's centre; the mount that the
  // tilt raises and lowers carries the pivot and the view rig alike.
  Node& mount = b.world.CreateChild("PivotMount");
  if (r.pivot) r.pivot->SetParent(&mount, true);
  const Vec3 centre = r.pivot ? r.pivot->Position() : Vec3{};
  Node& viewRig = camera && camera->Parent() ? *camera->Parent() : b.world.CreateChild("ViewRig");
  viewRig.SetParent(&mount, true);
  if (camera) {
    const Vec3 cameraAt = camera->Position();
    viewRig.SetPosition(centre);
    camera->SetPosition(cameraAt);
  } else {
    viewRig.SetPosition(centre);
  }
  auto& tilt = viewRig.AddComponent<PlayerCameraMovement>();
  tilt.pivotModel = &mount;
  tilt.sensitivityY = t.sensitivityY;
  tilt.maxAngle = t.cameraMaxAngle;
  tilt.minAngle = t.cameraMinAngle;
  r.cameraMovement = &tilt;

  // --- the hammer controller (its rest pose is where the hammer node starts). The rest
  // rides on the camera, above the top of the view, so the waiting hammer stays out of
  // sight at every tilt and on every screen and drops in from above when play starts.
  Node& restPose = camera ? camera->CreateChild("HammerRest") : b.world.CreateChild("HammerRest");
  restPose.SetLocalPosition(t.restPosition);
  restPose.SetLocalEulerAngles(t.restEuler);
  Node& hammerRoot = b.world.CreateChild("Hammer");
  hammerRoot.SetPosition(restPose.Position());
  hammerRoot.SetRotation(restPose.Rotation());
  Node& controllerNode = b.world.CreateChild("HammerController");
  auto& controller = controllerNode.AddComponent<HammerEffectController>();
  controller._store = r.hammersStore;
  controller._hammerOrigin = &hammerRoot;
  controller.restPose = &restPose;
  controller.turningRate = t.turningRate;
  controller.movingSpeed = t.movingSpeed;
  tilt.pivotHammer = &hammerRoot;
  r.hammer = &controller;

  // --- the aim rig, on the mount with the object, facing the way the camera looks
  Node& aim = mount.CreateChild("AimRig");
  const Vec3 look = camera ? camera->Forward() : Vec3::Forward();
  const float facing = std::atan2(look.x, look.z) * 57.29578f;
  aim.SetEulerAngles({0.0f, t.startYaw, 0.0f});
  aim.SetPosition(centre + Vec3{0.0f, t.aimHeight, 0.0f});
  // The turn's centre: back along the aim from the rig, towards the view.
  Node& turnCentre = mount.CreateChild("AimTurnCentre");
  turnCentre.SetPosition(aim.Position() - aim.Forward() * t.turnDistance);
  // The ray runs along the hit point's negated right axis: a quarter turn makes that
  // the rig's forward.
  Node& hitPoint = aim.CreateChild("HitPoint");
  hitPoint.SetLocalPosition({0.0f, 0.0f, -t.aimDistance});
  hitPoint.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  auto& rotator = aim.AddComponent<HammerRotator>();
  rotator._hammerController = &controller;
  rotator._camera = camera;
  rotator._pivotPoint = &turnCentre;
  rotator._sensivity = t.sensivity;
  rotator.minAngle = t.minAngle;
  rotator.maxAngle = t.maxAngle;
  r.hammerRotator = &rotator;

  // --- the visible hammer: Pose turns the model into the look frame, Grip is where the
  // strike swings it, Skins holds one model per skin.
  HammerModel model(t.shape);
  Node& pose = hammerRoot.CreateChild("Pose");
  pose.SetLocalRotation(ModelPose());
  Node& grip = pose.CreateChild("Grip");
  grip.SetLocalPosition(model.GripPoint());
  Node& skinsNode = grip.CreateChild("Skins");
  skinsNode.SetLocalPosition(-model.GripPoint());
  std::vector<Node*> skins;
  for (std::size_t i = 0; i < t.skins.size(); ++i) {
    Node& skin = skinsNode.CreateChild("Skin" + std::to_string(i) + " " + t.skins[i].name);
    model.Build(skin, t.skins[i]);
    skins.push_back(&skin);
  }
  auto& item = hammerRoot.AddComponent<HammerItem>();
  item.hitPoint = &hitPoint;
  auto& animator = hammerRoot.AddComponent<Animator>();
  std::shared_ptr<const AnimationClip> hitClip;
  animator.controller = HammerAnimator(t, hitClip);
  item.animator = &animator;
  auto& hitSound = hammerRoot.AddComponent<LoopSoundAnimationPlayer>();
  hitSound.SetTargetAnimation(hitClip);
  // The thud, the dust and the give land with the strike.
  auto& feel = hammerRoot.AddComponent<StrikeFeel>();
  feel.tuning = t.strike;
  hitSound.pitchSpread = t.strike.pitchSpread;
  hitSound.volumeSpread = t.strike.volumeSpread;
  hitSound.dullPitch = t.strike.dullPitch;
  hitSound.dullVolume = t.strike.dullVolume;
  item.onStrike.Subscribe([&hitSound, &feel](const HammerStrike& h) {
    hitSound.Strike(h.yield);
    feel.Strike(h);
  });
  auto& skinChanger = hammerRoot.AddComponent<HammerSkinChanger>();
  skinChanger._skins = skins;
  controller._skinChanger = &skinChanger;
  r.skinChanger = &skinChanger;

  // --- the strike input
  Node& strikeNode = b.world.CreateChild("StrikeInput");
  // Its right axis is the screen's right, so the hammer's handle points off that way.
  strikeNode.SetRotation(camera ? Quat::Euler(0.0f, facing, 0.0f) : Quat::Identity());
  auto& strike = strikeNode.AddComponent<TestDeform>();
  auto& touchChecker = strikeNode.AddComponent<UITouchChecker>();
  strike.hammer = &item;
  strike.hitCursor = &Marker(b.world, "HitCursor", 0.06f, t.cursor);
  strike._hammerRotator = &controller;
  strike._touchChecker = &touchChecker;
  strike._Camera = camera;
  strike._revealEffectPrefab = RevealBurst(t);
  r.deform = &strike;

  // --- a small light circling the object (it waits while no object carries the tag)
  Node& firefly = AddGlow(b.world, "Firefly", 0.22f, Color(1.0f, 0.9f, 0.6f));
  firefly.SetPosition(centre + Vec3{t.orbitRadius, t.aimHeight, 0.0f});
  auto& orbit = firefly.AddComponent<PlayerCameraOrbit>();
  orbit.reducedMotion = ui_parts::ReducedMotion();
  orbit.radius = t.orbitRadius;
  orbit.radiusSpeed = t.orbitRadiusSpeed;
  orbit.rotationSpeed = t.orbitRotationSpeed;
  r.cameraOrbit = &orbit;
}

}  // namespace qb
