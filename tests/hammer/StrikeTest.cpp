// The strike input: the frame-counted pace in float, what a touch on the UI does, the
// idle and blocked states, the aim ray, the look rotation, binding and the reveal.
#include <gtest/gtest.h>

#include <vector>

#include "StrikeFixture.h"
#include "platform/mesh/MeshCollider.h"

using namespace qb;
using namespace qb::testing;

namespace {

// Frames (1-based, counting from the finger's first frame) in which a strike landed.
std::vector<int> StrikeFrames(StrikeStage& s, int frames) {
  std::vector<int> out;
  int frame = 0;
  s.deform->onRestore.Subscribe([&](float) { out.push_back(frame); });
  s.FingerDown();
  for (frame = 1; frame <= frames; ++frame) s.Frame();
  return out;
}

}  // namespace

TEST(TestDeform, DefaultPaceStrikesOnEvery17thQualifyingFrame) {
  StrikeStage s;
  s.AddLevel();
  s.Frame();  // the object builds its mesh and collider
  EXPECT_FLOAT_EQ(s.strike->timeTickRate, 0.15f);
  EXPECT_EQ(StrikeFrames(s, 40), (std::vector<int>{17, 34}));
  EXPECT_EQ(s.strike->StrikeCount(), 2);
  EXPECT_EQ(s.strike->LastStrikeFrame(), s.e.GetTime().frameCount - 40 + 34);
}

TEST(TestDeform, IntervalAtOrBelowZeroStrikesEveryQualifyingFrame) {
  for (float rate : {0.0f, -1.0f}) {
    StrikeStage s;
    s.tuning.timeTickRate = rate;
    s.AddLevel();
    s.Frame();
    EXPECT_EQ(StrikeFrames(s, 3), (std::vector<int>{1, 2, 3})) << rate;
  }
}

TEST(TestDeform, TimerCarriesOverALiftedFinger) {
  StrikeStage s;
  s.AddLevel();
  s.Frame();
  s.FingerDown();
  s.Frames(10);
  s.FingerUp();
  s.Frames(5);  // the lift frame still holds a touch (Ended), then none
  float carried = s.strike->timeTmp;
  EXPECT_GT(carried, 0.09f);
  std::vector<int> strikes = StrikeFrames(s, 10);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_LT(strikes[0], 10);
}

TEST(TestDeform, AFingerThatWentDownOnAButtonNeverStrikes) {
  StrikeStage s;
  s.tuning.timeTickRate = 0.0f;  // so any qualifying frame would strike
  s.AddLevel();
  s.Frame();
  int strikes = 0;
  s.deform->onRestore.Subscribe([&](float) { ++strikes; });
  s.FingerOnButton(0);
  s.Frame();
  EXPECT_FALSE(s.strike->IsHit);
  EXPECT_FALSE(s.cursor->ActiveSelf());
  s.Frames(5);  // a press as long as a person's, held on the key
  s.FingerUp(0);
  s.Frame();  // the lift frame still holds the touch
  EXPECT_FALSE(s.strike->IsHit);
  EXPECT_EQ(strikes, 0);
  EXPECT_EQ(s.Clip(), "Idle") << "the hammer does not swing for a key press either";
  s.FingerDown(0);  // the same finger id, now down over the play area
  s.Frame();
  EXPECT_TRUE(s.strike->IsHit);
  EXPECT_EQ(strikes, 1);
}

TEST(TestDeform, ASecondFingerPressingAButtonHoldsTheStrikesUntilItLifts) {
  StrikeStage s;
  s.tuning.timeTickRate = 0.0f;
  s.AddLevel();
  s.Frame();
  s.FingerDown(0);
  s.Frame();
  ASSERT_TRUE(s.strike->IsHit);
  s.FingerOnButton(1);
  s.Frames(3);
  EXPECT_FALSE(s.strike->IsHit);
  s.FingerUp(1);
  s.Frame();
  EXPECT_FALSE(s.strike->IsHit) << "its lift frame too";
  s.Frame();
  EXPECT_TRUE(s.strike->IsHit);
}

TEST(TestDeform, TheHammerReportsEachStrikeInItsFrameAndAKeyTapNone) {
  StrikeStage s;
  s.AddLevel();
  s.Frame();
  std::vector<int> reported;  // the strike count as each report sees it
  bool inItsFrame = true;
  s.item->onStrike.Subscribe([&](const HammerStrike&) {
    reported.push_back(s.strike->StrikeCount());
    inItsFrame = inItsFrame && s.strike->LastStrikeFrame() == s.e.GetTime().frameCount;
  });
  s.FingerDown();
  s.Frames(15);  // with the lift frame, the timer is due: the next qualifying frame strikes
  s.FingerUp();
  s.Frames(2);
  ASSERT_TRUE(reported.empty());
  ASSERT_EQ(s.strike->StrikeCount(), 0);
  const float timer = s.strike->timeTmp;
  s.FingerOnButton(0);  // a key tap: down one frame, up the next
  s.Frame();
  s.FingerUp(0);
  s.Frames(2);
  EXPECT_TRUE(reported.empty()) << "a key tap lands no strike, however full the timer";
  EXPECT_EQ(s.strike->timeTmp, timer);
  s.FingerDown();
  s.Frames(20);  // the due strike at once, the next 17 frames on
  EXPECT_EQ(reported, (std::vector<int>{1, 2})) << "raised once per strike, after the strike was counted";
  EXPECT_TRUE(inItsFrame);
}

TEST(TestDeform, WithoutTouchTheHammerAimsPassivelyAndNothingCounts) {
  StrikeStage s;
  s.AddLevel();
  s.Frames(3);
  EXPECT_TRUE(s.strike->IsPointerCollides);
  EXPECT_FALSE(s.strike->IsHit);
  EXPECT_FALSE(s.cursor->ActiveSelf());
  EXPECT_EQ(s.strike->timeTmp, 0.0f);
  EXPECT_EQ(s.Clip(), "Idle");
  // The hammer's target moved to where the ray meets the sphere's front.
  EXPECT_NEAR(s.controller->TargetPosition().z, -1.0f, 0.02f);
  EXPECT_NEAR(s.cursor->Position().z, -1.0f, 0.02f);
}

TEST(TestDeform, StrikingShowsTheCursorAndPlaysTheHitClip) {
  StrikeStage s;
  s.AddLevel();
  s.Frame();
  s.FingerDown();
  s.Frame();
  EXPECT_TRUE(s.strike->IsHit);
  EXPECT_TRUE(s.cursor->ActiveSelf());
  EXPECT_EQ(s.Clip(), "Hit");
  s.FingerUp();
  s.Frames(2);
  EXPECT_FALSE(s.cursor->ActiveSelf());
  EXPECT_EQ(s.Clip(), "Idle");
}

TEST(TestDeform, BlockedOrLockedDoesNothingEvenWithAFingerDown) {
  for (bool lock : {false, true}) {
    StrikeStage s;
    s.tuning.timeTickRate = 0.0f;
    s.AddLevel();
    s.Frame();
    int strikes = 0;
    s.deform->onRestore.Subscribe([&](float) { ++strikes; });
    if (lock) {
      s.strike->Lock(true);
    } else {
      s.controller->IsBlocked = true;
    }
    s.FingerDown();
    s.Frames(5);
    EXPECT_EQ(strikes, 0);
    EXPECT_FALSE(s.strike->IsHit);
    EXPECT_FALSE(s.strike->IsPointerCollides);
    EXPECT_FALSE(s.cursor->ActiveSelf());
    EXPECT_EQ(s.Clip(), "Idle");
  }
}

TEST(TestDeform, RayMeetingAnObjectWithoutDeformationCountsAsNoHit) {
  StrikeStage s;
  s.AddLevel();
  s.Frame();
  // A plain collider in front of the sphere takes the ray.
  Node& wall = s.e.CreateNode("wall");
  wall.AddComponent<MeshCollider>().SetSharedMesh(UvSphere(0.5f, 6, 8));
  wall.SetPosition({0, 0, -3});
  s.FingerDown();
  s.Frames(2);
  EXPECT_FALSE(s.strike->IsPointerCollides);
  EXPECT_FALSE(s.strike->IsHit);
}

// The aim comes from the hit point at z = -5 along +z; the player's eye may stand
// elsewhere. A strike lands on what the eye sees where the aim meets the sphere.
TEST(TestDeform, AStrikeLandsOnTheSurfaceThePlayerSees) {
  struct Case {
    const char* what;
    bool camera;
    Vec3 eye;
    float landsAtZ;
  };
  for (const Case& c :
       {Case{"no view: the aim ray's own hit", false, {}, -1.0f}, Case{"the eye beside the aim's start", true, {0, 0, -6}, -1.0f},
        Case{"the eye behind the sphere sees its back", true, {0, 0, 6}, 1.0f}}) {
    StrikeStage s;
    s.AddLevel();
    Node& eye = s.e.CreateNode("Eye");
    eye.SetPosition(c.eye);
    eye.SetRotation(Quat::LookRotation(Vec3{} - c.eye));
    s.strike->_Camera = c.camera ? &eye : nullptr;
    s.Frame();
    RaycastHit hit;
    ASSERT_TRUE(s.strike->IsCollides(hit)) << c.what;
    EXPECT_NEAR(hit.point.z, c.landsAtZ, 0.02f) << c.what;
  }
}

// An aim that passes the object by (the gap of a pair) still lands, on the seen surface
// nearest it; one far off the object lands nowhere.
TEST(TestDeform, AnAimBesideTheObjectLandsOnTheNearestSeenSurface) {
  struct Case {
    float aimX;
    bool lands;
  };
  for (const Case& c : {Case{1.3f, true}, Case{50.0f, false}}) {
    StrikeStage s;
    s.AddLevel();
    Node& eye = s.e.CreateNode("Eye");
    eye.SetPosition({0, 0, -6});
    s.strike->_Camera = &eye;
    s.hitPointNode->Parent()->SetPosition({c.aimX, 0, 0});
    s.Frame();
    RaycastHit hit;
    ASSERT_EQ(s.strike->IsCollides(hit), c.lands) << c.aimX;
    if (!c.lands) continue;
    EXPECT_GT(hit.point.x, 0.5f) << "the side of the sphere the aim passed";
    EXPECT_LT(hit.point.z, 0.0f) << "the front, as the eye sees it";
  }
}

TEST(TestDeform, LookRotationFacesThePointPlusTheUpwardTangent) {
  StrikeStage s;
  struct Case {
    Vec3 right;  // the strike controller's right axis
  };
  for (Case c : {Case{{1, 0, 0}}, Case{{-1, 0, 0}}}) {
    s.strike->GetNode().SetRotation(Quat::FromToRotation(Vec3::Right(), c.right));
    RaycastHit hit;
    hit.point = {0, 0, -1};
    hit.normal = {0, 0, -1};
    Quat q = s.strike->CalculateLookAngle(hit);
    // t = cross(-n, r) flipped upwards = (0, 1, 0); forward = point + t.
    Vec3 f = q * Vec3::Forward();
    EXPECT_NEAR(f.x, 0.0f, 1e-5f);
    EXPECT_NEAR(f.y, 0.70710678f, 1e-5f);
    EXPECT_NEAR(f.z, -0.70710678f, 1e-5f);
    Vec3 up = q * Vec3::Up();
    EXPECT_GT(Vec3::Dot(up, hit.normal), 0.7f);
  }
  RaycastHit none;  // zero normal at the origin: zero forward, identity
  EXPECT_EQ(s.strike->CalculateLookAngle(none), Quat::Identity());
}

TEST(TestDeform, UpdateValuesBindsTheNewestObjectAndStartsAtZero) {
  StrikeStage s;
  DeformationControl* first = s.AddLevel();
  s.Frame();
  s.strike->DeformationFactor = 0.7f;  // what the first level reached
  // The level controller destroys the old object and makes the next in one frame.
  s.e.Destroy(s.level);
  DeformTuning t = s.tuning;
  t.brushSize = 0.7f;
  t.brushPower = 0.9f;
  t.timeTickRate = 0.05f;
  DeformationControl* second = s.AddLevel(t);
  EXPECT_NE(first, second);
  EXPECT_EQ(s.strike->Deform(), second);
  EXPECT_FLOAT_EQ(s.strike->_BrushSize, 0.7f);
  EXPECT_FLOAT_EQ(s.strike->_BrushPower, 0.9f);
  EXPECT_FLOAT_EQ(s.strike->timeTickRate, 0.05f);
  EXPECT_EQ(s.strike->DeformationFactor, 0.0f);
  second->onRestore.Raise(0.25f);
  EXPECT_FLOAT_EQ(s.strike->DeformationFactor, 0.25f);
}

TEST(TestDeform, StrikesReportTheRestoredFraction) {
  StrikeStage s;
  s.tuning.devianceMin = 0.5f;  // crumpled now: the brush has something to restore
  s.tuning.devianceMax = 0.5f;
  s.tuning.timeTickRate = 0.0f;
  s.AddLevel();
  s.Frame();
  s.FingerDown();
  s.Frames(6);
  EXPECT_GT(s.strike->DeformationFactor, 0.0f);
  EXPECT_EQ(s.strike->DeformationFactor, static_cast<float>(s.deform->RestoredCount()) / s.deform->_BaseVertexes.size());
}

TEST(TestDeform, RevealSpawnsTheEffectWhereTheObjectIsAndSwapsInTheIntactModel) {
  StrikeStage s;
  s.strike->PlayRevealEffect();  // nothing bound: nothing happens
  EXPECT_EQ(s.e.FindByName("Reveal"), nullptr);
  s.strike->_revealEffectPrefab = ObjectTemplate{"Reveal", [](Node&) {}};
  s.AddLevel();
  s.level->SetPosition({0, 2, 0});
  s.Frame();
  s.strike->PlayRevealEffect();
  Node* fx = s.e.FindByName("Reveal");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->Position(), Vec3(0, 2, 0));
  EXPECT_FALSE(s.level->ActiveSelf());
}

// With no falloff every vertex in reach loses the full power: the spot yields all it
// could twice, then, true again, nothing.
TEST(TestDeform, EachStrikeReportsWhereItLandedAndWhatItYielded) {
  StrikeStage s;
  s.tuning.timeTickRate = 0.0f;
  s.AddLevel();
  s.Frame();
  std::vector<HammerStrike> strikes;
  s.item->onStrike.Subscribe([&](const HammerStrike& h) { strikes.push_back(h); });
  s.FingerDown();
  s.Frames(3);
  ASSERT_EQ(strikes.size(), 3u);
  std::vector<float> yields;
  for (const HammerStrike& h : strikes) {
    yields.push_back(h.yield);
    EXPECT_EQ(h.object, &s.deform->GetNode());
    EXPECT_NEAR((h.point - s.deform->GetNode().Position()).Magnitude(), 1.0f, 0.02f) << "on the sphere's surface";
    EXPECT_GT(Vec3::Dot(h.normal, -h.direction), 0.5f) << "the surface faces the blow";
  }
  EXPECT_EQ(yields, (std::vector<float>{1.0f, 1.0f, 0.0f}));
}
