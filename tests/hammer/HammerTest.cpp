// Hammer motion, aim turn and skins: the passive 25-degree rule, blocking and stopping,
// the bounded glide per fixed step, the yaw limits of the drag turn and the saved skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GlobalData.h"
#include "economy/HammerDataItem.h"
#include "economy/HammersStore.h"
#include "hammer/HammerEffectController.h"
#include "hammer/HammerItem.h"
#include "hammer/HammerRotator.h"
#include "hammer/HammerSkinChanger.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"

using namespace qb;

namespace {

// Each test builds its own engine and nodes by hand, then steps frames itself, so results depend
// on frame counts and not on real time. The hammer tests give look points to the controller and
// read the pose back from a separate origin node, the one it moves. The rotator tests go through
// the engine's touch input, and the skin tests read which nodes are active and what an in-memory
// preference store holds. Exact comparison is kept for values that are copied or clamped; stepped
// or trigonometric results get a tolerance.
constexpr double FIXED = 0.02;  // one frame = exactly one fixed step

// The controller sits on its own node and moves the origin node, so pose checks read origin. The
// start at (1, 2, 3) with yaw 90 is neither zero nor identity, so a target left at its defaults
// cannot pass for a recorded one.
struct HammerFixture : ::testing::Test {
  Engine e;
  Node* origin = nullptr;
  HammerEffectController* hammer = nullptr;
  void SetUp() override {
    origin = &e.CreateNode("HammerOrigin");
    origin->SetPosition({1, 2, 3});
    origin->SetRotation(Quat::Euler(0, 90, 0));
    hammer = &e.CreateNode("Hammer").AddComponent<HammerEffectController>();
    hammer->_hammerOrigin = origin;
    // Init has to come after the origin is assigned, because it records that node's pose. It also
    // lifts the block a new controller starts with, without which every later look point would be
    // ignored.
    hammer->Init();
    hammer->ResetLookPoint();
    e.RunFrame(FIXED);  // started: fixed steps reach it from the next frame on
  }
};

}  // namespace

TEST_F(HammerFixture, ConstructionBlocksAndInitRecordsTheRestPose) {
  // Bare object with no node and no Init, so these are the constructor's own values.
  HammerEffectController fresh;
  EXPECT_TRUE(fresh.IsBlocked);
  EXPECT_FALSE(fresh.IsStopped);
  // SetUp has already cleared both flags, so they are raised again to show that Init itself clears
  // them.
  hammer->IsBlocked = hammer->IsStopped = true;
  hammer->Init();
  EXPECT_FALSE(hammer->IsBlocked);
  EXPECT_FALSE(hammer->IsStopped);
  EXPECT_EQ(hammer->OriginalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(hammer->TargetPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(hammer->TargetRotation(), origin->Rotation());
}

TEST_F(HammerFixture, ARestThatRidesOnTheViewIsReadAtEachReset) {
  Node& rest = e.CreateNode("Rest");
  rest.SetPosition({4, 5, 6});
  hammer->restPose = &rest;
  hammer->ResetLookPoint();
  EXPECT_EQ(hammer->TargetPosition(), Vec3(4, 5, 6));
  // The view tilted while the hammer was in play: the next reset sends it to the new place.
  rest.SetPosition({4, -5, 6});
  rest.SetRotation(Quat::Euler(30, 0, 0));
  hammer->ResetLookPoint();
  EXPECT_EQ(hammer->TargetPosition(), Vec3(4, -5, 6));
  EXPECT_EQ(hammer->TargetRotation(), rest.Rotation());
}

TEST_F(HammerFixture, PassiveLookOnlyTurnsBeyondTwentyFiveDegrees) {
  struct Case {
    float offDegrees;
    bool passive;
    bool turns;
  };
  // 20 degrees passive stays and 30 passive turns, one on each side of the limit; 1 degree held
  // turns because the limit applies to passive looks only. The position is taken in all four
  // cases, even when the turn is refused.
  for (Case c : {Case{20, true, false}, Case{30, true, true}, Case{1, false, true}, Case{0, true, false}}) {
    // Returns the target to the origin's pose. Without it the last case, 0 degrees passive, would
    // still hold the 1 degree look of the case before.
    hammer->ResetLookPoint();
    // Multiplying on the left turns about the world axis, and the angle between look and the
    // present rotation is exactly offDegrees.
    Quat look = Quat::AngleAxis(c.offDegrees, Vec3::Right()) * origin->Rotation();
    hammer->SetLookPoint(look, {5, 5, 5}, c.passive);
    EXPECT_EQ(hammer->TargetPosition(), Vec3(5, 5, 5)) << c.offDegrees;
    Quat expected = c.turns ? look : origin->Rotation();
    EXPECT_EQ(hammer->TargetRotation(), expected) << c.offDegrees << (c.passive ? " passive" : " held");
  }
}

TEST_F(HammerFixture, PassiveRuleComparesWithThePresentPoseNotTheTarget) {
  // A look 20 degrees from the hammer but far from the old target still does not turn.
  hammer->SetLookPoint(Quat::Euler(0, 0, 0), {}, false);
  // Yaw 90 + 20 = 110: 20 degrees from the hammer, which has not moved because no frame ran, but
  // 110 from the target at yaw 0. A comparison with the target would accept this look.
  Quat near = Quat::AngleAxis(20, Vec3::Up()) * origin->Rotation();
  hammer->SetLookPoint(near, {}, true);
  EXPECT_EQ(hammer->TargetRotation(), Quat::Euler(0, 0, 0));
}

TEST_F(HammerFixture, BlockedControllerIgnoresLookPoints) {
  hammer->IsBlocked = true;
  // Passive is false, so the 25 degree limit cannot be what rejects this look; only the block can.
  hammer->SetLookPoint(Quat::Euler(0, 0, 90), {9, 9, 9}, false);
  EXPECT_EQ(hammer->TargetPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(hammer->TargetRotation(), origin->Rotation());
}

// One step of 0.02 s moves 0.014 units and turns 0.2 degrees, which is 0.7 units and 10 degrees
// per second. The move is 10 units along z and the turn 90 degrees, so the first steps are far
// from landing.
TEST_F(HammerFixture, GlideIsBoundedPerFixedStepAndLandsExactly) {
  Quat start = origin->Rotation();
  Quat target = Quat::AngleAxis(90, Vec3::Right()) * start;
  hammer->SetLookPoint(target, {1, 2, 13}, false);
  e.RunFrame(FIXED);
  // acos near 1 is coarse in float: a few thousandths of a degree of slack.
  EXPECT_NEAR(Quat::Angle(start, origin->Rotation()), 0.2f, 5e-3f);
  EXPECT_NEAR(origin->Position().z, 3.014f, 1e-5f);
  // Blocking does not stop the glide.
  hammer->IsBlocked = true;
  e.RunFrame(FIXED);
  EXPECT_NEAR(origin->Position().z, 3.028f, 1e-5f);
  // Even scaled by the 0.02 s step, these give 20 units and 2000 degrees, more than the 9.972
  // units and roughly 89.6 degrees left. The step must clamp to the target, hence the exact
  // comparisons.
  hammer->movingSpeed = 1000;
  hammer->turningRate = 100000;
  e.RunFrame(FIXED);
  EXPECT_EQ(origin->Position(), Vec3(1, 2, 13));
  EXPECT_EQ(origin->Rotation(), target);
}

// Unlike a blocked controller, a stopped one still accepts look points; it only holds the pose.
TEST_F(HammerFixture, StoppedHammerKeepsItsPoseThenResumesTowardsTheLatestTarget) {
  hammer->IsStopped = true;
  hammer->SetLookPoint(origin->Rotation(), {1, 2, 4}, false);
  for (int i = 0; i < 10; ++i) e.RunFrame(FIXED);
  EXPECT_EQ(origin->Position(), Vec3(1, 2, 3));
  // Replaces the target at z = 4 with one on the other side. The first step after release then
  // goes down to 2.986; a kept old target would give 3.014.
  hammer->SetLookPoint(origin->Rotation(), {1, 2, 2}, false);
  hammer->IsStopped = false;
  e.RunFrame(FIXED);
  EXPECT_NEAR(origin->Position().z, 3 - 0.014f, 1e-5f);
}

TEST(HammerItem, AimStartsAtTheHitPointAlongItsNegatedRight) {
  Engine e;
  Node& rig = e.CreateNode("rig");
  Node& hit = rig.CreateChild("hit");
  hit.SetLocalPosition({2, 0, 0});
  // Yaw 90 carries local +x to world -z, so the hit point at local (2, 0, 0) lands at (0, 0, -2)
  // and its negated right axis is +z.
  rig.SetRotation(Quat::Euler(0, 90, 0));
  HammerItem& item = e.CreateNode("item").AddComponent<HammerItem>();
  item.hitPoint = &hit;
  EXPECT_NEAR(item.HitPoint().z, -2.0f, 1e-5f);
  Vec3 d = item.HitDirection();
  EXPECT_NEAR(d.x, 0, 1e-5f);
  EXPECT_NEAR(d.z, 1, 1e-5f);  // back through the rig's centre
}

namespace {

struct RotatorFixture : ::testing::Test {
  Engine e;
  Node* camera = nullptr;
  Node* pivot = nullptr;
  Node* rig = nullptr;
  HammerEffectController* hammer = nullptr;
  HammerRotator* rotator = nullptr;
  void SetUp() override {
    camera = &e.CreateNode("camera");
    pivot = &e.CreateNode("pivot");
    hammer = &e.CreateNode("hammer").AddComponent<HammerEffectController>();
    // Init is not called here, so the block from construction is lifted by hand; the rotator
    // ignores drags while it is set.
    hammer->IsBlocked = false;
    rig = &e.CreateNode("rig");
    rotator = &rig->AddComponent<HammerRotator>();
    rotator->_hammerController = hammer;
    rotator->_camera = camera;
    rotator->_pivotPoint = pivot;
    // Half a degree of yaw per pixel of horizontal drag, with the opposite sign: dx = -10 gives +5
    // degrees.
    rotator->_sensivity = {0.5f, 0.0f};
  }
  // The frame after the touch makes (300, 300) the known start, so the next move is a drag of
  // exactly dx.
  void FingerDown() {
    e.GetInput().FingerDown(0, {300, 300});
    e.RunFrame(1.0 / 60.0);
  }
  // One frame in which the finger moved by dx (the finger goes down a frame earlier).
  void DragFrame(float dx, bool alreadyDown = false) {
    if (!alreadyDown) FingerDown();
    e.GetInput().FingerMove(0, {300 + dx, 300});
    e.RunFrame(1.0 / 60.0);
    // The lift frame still carries the ended touch. The second frame clears it, so the next
    // DragFrame starts with a new finger and no leftover movement.
    e.GetInput().FingerUp(0);
    e.RunFrame(1.0 / 60.0);
    e.RunFrame(1.0 / 60.0);
  }
};

}  // namespace

TEST_F(RotatorFixture, YawLimitsDecideWhetherADragTurns) {
  rig->SetRotation(Quat::Euler(0, 50, 0));
  FingerDown();  // the rotator rebuilds the rotation from its Euler angles
  float yaw = rig->EulerAngles().y;
  rotator->minAngle = yaw;  // exactly at the lower limit, whatever float rounding gave
  DragFrame(10, true);      // rightward: towards smaller yaw, refused at the limit
  EXPECT_FLOAT_EQ(rig->EulerAngles().y, yaw);
  DragFrame(-10);  // leftward: turns by 0.5 * 10 degrees
  EXPECT_NEAR(rig->EulerAngles().y, yaw + 5.0f, 1e-3f);
  // The limit is checked before the step and the result is not clamped: 139 is below 140, so 139 +
  // 5 = 144 is kept. The same drag from 144 is then refused.
  rig->SetRotation(Quat::Euler(0, 139, 0));
  DragFrame(-10);  // below the upper limit: the whole step is taken, ending past 140
  EXPECT_NEAR(rig->EulerAngles().y, 144.0f, 1e-3f);
  DragFrame(-10);
  EXPECT_NEAR(rig->EulerAngles().y, 144.0f, 1e-3f);
}

// The pivot is one unit above the rig, but an orbit about the vertical leaves height at 0 and
// radius at 3. Ten degrees from (0, 0, -3) gives x = -3 * sin(10) = -0.521. The camera's 20 degree
// pitch appears in both x and z of the rig's angles.
TEST_F(RotatorFixture, TurnOrbitsThePivotAndTiltsWithTheCamera) {
  rig->SetPosition({0, 0, -3});
  rig->SetRotation(Quat::Euler(0, 90, 0));
  pivot->SetPosition({0, 1, 0});
  camera->SetRotation(Quat::Euler(20, 0, 0));
  DragFrame(-20);  // +10 degrees of yaw about the pivot's vertical
  EXPECT_NEAR(rig->EulerAngles().y, 100.0f, 1e-3f);
  EXPECT_NEAR(rig->EulerAngles().x, 20.0f, 1e-3f);
  EXPECT_NEAR(rig->EulerAngles().z, 20.0f, 1e-3f);
  Vec3 p = rig->Position();
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 3.0f, 1e-4f);
  EXPECT_NEAR(p.x, -3.0f * std::sin(10.0f * 3.14159265f / 180.0f), 1e-4f);
}

TEST_F(RotatorFixture, BlockedOrUntouchedDoesNothing) {
  rig->SetRotation(Quat::Euler(0, 90, 0));
  camera->SetRotation(Quat::Euler(20, 0, 0));
  e.RunFrame(1.0 / 60.0);
  EXPECT_NEAR(rig->EulerAngles().x, 0.0f, 1e-4f);  // no touch: not even the tilt
  hammer->IsBlocked = true;
  // Unblocked, this drag would bring yaw to 100 and tilt the rig by 20 degrees.
  DragFrame(-20);
  EXPECT_NEAR(rig->EulerAngles().y, 90.0f, 1e-4f);
  EXPECT_NEAR(rig->EulerAngles().x, 0.0f, 1e-4f);
}

namespace {

struct SkinFixture : ::testing::Test {
  Engine e;
  MemoryPrefs prefs;
  std::vector<Node*> skins;
  void SetUp() override {
    // Must be set before a changer is made, since creation reads the saved skin from the services.
    e.GetServices().prefs = &prefs;
    for (int i = 0; i < 3; ++i) skins.push_back(&e.CreateNode("skin" + std::to_string(i)));
  }
  // The build bracket holds back the creation step until EndBuild, so the changer finds _skins
  // filled when it shows the saved skin.
  HammerSkinChanger& Make() {
    e.BeginBuild();
    HammerSkinChanger& c = e.CreateNode("changer").AddComponent<HammerSkinChanger>();
    c._skins = skins;
    e.EndBuild();
    return c;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (Node* n : skins) out.push_back(n->ActiveSelf());
    return out;
  }
};

}  // namespace

TEST_F(SkinFixture, CreationShowsTheSavedSkin) {
  HammerSkinChanger& fresh = Make();
  (void)fresh;
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  // Nothing was saved before, so creation fell back to skin 0 and also wrote the key.
  EXPECT_TRUE(prefs.HasKey(GlobalData::KEY_CURRENT_SKIN));
  prefs.SetInt(GlobalData::KEY_CURRENT_SKIN, 1);
  Make();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(SkinFixture, SetSkinShowsOnlyThatSkinAndSavesIt) {
  HammerSkinChanger& c = Make();
  c.SetSkin(2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(prefs.GetInt(GlobalData::KEY_CURRENT_SKIN), 2);
}

TEST_F(SkinFixture, UnknownSkinHidesAllSavesAndLogs) {
  HammerSkinChanger& c = Make();
  // Only indices 0 to 2 have a node; 7 is still written to the preferences.
  c.SetSkin(7);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(prefs.GetInt(GlobalData::KEY_CURRENT_SKIN), 7);
  EXPECT_TRUE(e.Log().Contains("No skin 7"));
}
// The controller takes the model index from the item and hands it to the changer, here 1, which
// differs from the skin 0 shown at creation.
TEST_F(SkinFixture, StoreSelectionReachesTheChangerThroughTheController) {
  HammerSkinChanger& c = Make();
  HammerEffectController& h = e.CreateNode("hammer").AddComponent<HammerEffectController>();
  h._skinChanger = &c;
  HammerDataItem item(&prefs);
  item._hammerModelIndex = 1;
  h.ChangeSkin(&item);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  h.ChangeSkin(nullptr);  // not a hammer item: nothing changes
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(SkinFixture, InitFollowsTheStoreSelectionOnce) {
  HammerSkinChanger& c = Make();
  HammersStore& store = e.CreateNode("store").AddComponent<HammersStore>();
  HammerEffectController& h = e.CreateNode("hammer").AddComponent<HammerEffectController>();
  h._skinChanger = &c;
  h._store = &store;
  h.Init();
  h.Init();  // the level controller's creation step runs once, but twice must not double up
  // A second subscription would not show in the skins, as setting the same skin twice looks the
  // same, so the subscriber count is checked directly.
  EXPECT_EQ(store.OnHammerSelected.Count(), 1u);
  HammerDataItem item(&prefs);
  item._hammerModelIndex = 2;
  store.OnHammerSelected.Raise(&item);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}
