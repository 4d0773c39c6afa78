// Builds the hammer and camera part of the game scene: the tilting view rig, the aim
// rig that carries the aim ray's start and turns with sideways drags, the visible
// hammer that glides to where the ray meets the object (its skins, strike clip and hit
// sound), the strike input with its hit cursor and reveal burst, and a small light that
// circles the object.
//
// The aim ray starts aimDistance along the aim rig's +x and runs back through the rig's
// centre, which starts on the level pivot's vertical at a fixed height. The tilt moves
// the object up and down past that height, so vertical drags sweep the struck point
// over the object's height; sideways drags turn the rig about a vertical in front of
// the object, panning the ray across it; the pivot's turn brings every side round.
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
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "scene/SceneBuild.h"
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
  auto hit = PoseClip("HammerHit", L, true,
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

  // --- camera tilt: the view rig pitches; a mount above the level pivot rises and sinks,
  // so the pivot keeps the height the world gave it relative to the mount.
  Node& mount = b.world.CreateChild("PivotMount");
  if (r.pivot) r.pivot->SetParent(&mount, true);
  Node& viewRig = camera && camera->Parent() ? *camera->Parent() : b.world.CreateChild("ViewRig");
  auto& tilt = viewRig.AddComponent<PlayerCameraMovement>();
  tilt.pivotModel = &mount;
  tilt.sensitivityY = t.sensitivityY;
  tilt.maxAngle = t.cameraMaxAngle;
  tilt.minAngle = t.cameraMinAngle;
  r.cameraMovement = &tilt;

  // --- the hammer controller (its rest pose is where the hammer node starts)
  Node& hammerRoot = b.world.CreateChild("Hammer");
  hammerRoot.SetPosition(t.restPosition);
  hammerRoot.SetEulerAngles(t.restEuler);
  Node& controllerNode = b.world.CreateChild("HammerController");
  auto& controller = controllerNode.AddComponent<HammerEffectController>();
  controller._store = r.hammersStore;
  controller._hammerOrigin = &hammerRoot;
  controller.turningRate = t.turningRate;
  controller.movingSpeed = t.movingSpeed;
  tilt.pivotHammer = &hammerRoot;
  r.hammer = &controller;

  // --- the aim rig
  Node& aim = b.world.CreateChild("AimRig");
  aim.SetEulerAngles({0.0f, t.startYaw, 0.0f});
  const Vec3 axis = r.pivot ? r.pivot->Position() : Vec3{};
  aim.SetPosition({axis.x, t.aimHeight, axis.z});
  // The turn's centre: back along the aim from the rig, towards the view.
  Node& turnCentre = b.world.CreateChild("AimTurnCentre");
  turnCentre.SetPosition(aim.Position() + aim.Right() * t.turnDistance);
  Node& hitPoint = aim.CreateChild("HitPoint");
  hitPoint.SetLocalPosition({t.aimDistance, 0.0f, 0.0f});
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
  hammerRoot.AddComponent<LoopSoundAnimationPlayer>().SetTargetAnimation(hitClip);
  auto& skinChanger = hammerRoot.AddComponent<HammerSkinChanger>();
  skinChanger._skins = skins;
  controller._skinChanger = &skinChanger;
  r.skinChanger = &skinChanger;

  // --- the strike input
  Node& strikeNode = b.world.CreateChild("StrikeInput");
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
  Node& firefly = Marker(b.world, "Firefly", 0.07f, Color(1.0f, 0.95f, 0.7f));
  firefly.SetPosition({t.orbitRadius, t.aimHeight, 0.0f});
  auto& orbit = firefly.AddComponent<PlayerCameraOrbit>();
  orbit.radius = t.orbitRadius;
  orbit.radiusSpeed = t.orbitRadiusSpeed;
  orbit.rotationSpeed = t.orbitRotationSpeed;
  r.cameraOrbit = &orbit;
}

}  // namespace qb
