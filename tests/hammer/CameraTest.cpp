// Camera controls: the tilt under vertical drags with its clamp and pivot height, the
// orbit around the tagged object (and what it does without one), the touch receiver.
#include <gtest/gtest.h>

#include <string>

#include "hammer/PlayerCameraMovement.h"
#include "hammer/PlayerCameraOrbit.h"
#include "hammer/TouchCollider.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {
// Runs the camera tilt, the camera orbit and the touch receiver in small engines and checks
// positions, angles and log lines after counted frames. The tilt tests share a fixture that keeps
// one finger down and drags it, while the orbit tests let time pass around a node tagged Cube. The
// touch tests either call the receiver directly or put a finger on a screen where a button
// overlaps its area. Log lines are counted as well as state, because a message repeated every
// frame would otherwise go unnoticed.
constexpr double DT = 1.0 / 60.0;

// Counts the lines that contain the fragment, not its occurrences: a line that holds it twice adds
// one.
int CountLines(Engine& e, const std::string& fragment) {
  int n = 0;
  for (const auto& l : e.Log().Lines()) n += l.find(fragment) != std::string::npos;
  return n;
}
}  // namespace

TEST(PlayerCameraMovement, ClampAngleFoldsOneTurnThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // At most one turn is taken off before the clamp: 370 becomes 10, but 720 becomes 360 and not 0.
  // The cases with limits of 1000 let the folded value through unclamped, so that the fold can be
  // seen alone.
  for (Case c : {Case{370, -30, 30, 10}, Case{-370, -30, 30, -10}, Case{720, 0, 1000, 360}, Case{-400, -1000, 1000, -40},
                 Case{45, -30, 30, 30}, Case{-45, -30, 30, -30}, Case{12.5f, -30, 30, 12.5f}})
    EXPECT_FLOAT_EQ(PlayerCameraMovement::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

namespace {

// The finger goes down in SetUp and stays down, so a test can begin with a drag. The rig takes the
// pitch, and the separate pivot node is moved up and down to match.
struct TiltFixture : ::testing::Test {
  Engine e;
  Node* rig = nullptr;
  Node* pivot = nullptr;
  PlayerCameraMovement* cam = nullptr;
  void SetUp() override {
    pivot = &e.CreateNode("pivot");
    rig = &e.CreateNode("rig");
    cam = &rig->AddComponent<PlayerCameraMovement>();
    cam->pivotModel = pivot;
    e.GetInput().FingerDown(0, {100, 100});
    e.RunFrame(DT);  // the finger's first frame (Began) moves nothing
  }
  // The move is relative to where the finger is now, so calls add up, and each one runs a single
  // frame that sees the touch as moved. It needs the finger to be down still.
  void MoveBy(float dy) {
    Vec2 p = e.GetInput().Touches().at(0).position;
    e.GetInput().FingerMove(0, {p.x, p.y + dy});
    e.RunFrame(DT);
  }
};

}  // namespace

TEST_F(TiltFixture, OnlyMovedTouchesTilt) {
  EXPECT_EQ(cam->rotationY, 0.0f);
  e.RunFrame(DT);  // stationary
  EXPECT_EQ(cam->rotationY, 0.0f);
  MoveBy(100);  // 100 px: 15 units of tilt, 30 degrees of pitch
  EXPECT_FLOAT_EQ(cam->rotationY, 15.0f);
  EXPECT_NEAR(rig->EulerAngles().x, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(pivot->Position().y, -0.109375f * 15.0f);
  EXPECT_EQ(cam->touch.phase, TouchPhase::Moved);
  // The frame in which the finger lifts adds no tilt, just like the one in which it came down.
  e.GetInput().FingerUp(0);
  e.RunFrame(DT);  // ended
  EXPECT_FLOAT_EQ(cam->rotationY, 15.0f);
}

TEST_F(TiltFixture, TiltClampsAtTheLimitsAndPivotFollows) {
  // At 0.15 units per pixel this asks for 45 and is held at 30. The pivot goes the opposite way,
  // by 0.109375 per unit: 30 gives -3.28125.
  MoveBy(300);
  EXPECT_FLOAT_EQ(cam->rotationY, 30.0f);
  MoveBy(50);
  EXPECT_FLOAT_EQ(cam->rotationY, 30.0f);
  EXPECT_FLOAT_EQ(pivot->Position().y, -3.28125f);
  // From 30 this asks for 30 - 150 = -120, which is held at -30. The clamped value is what is
  // stored, so pixels dragged past a limit are not owed when the finger turns back.
  MoveBy(-1000);
  EXPECT_FLOAT_EQ(cam->rotationY, -30.0f);
  EXPECT_FLOAT_EQ(pivot->Position().y, 3.28125f);
  EXPECT_NEAR(rig->EulerAngles().x, 300.0f, 1e-3f);  // -60 read back in [0, 360)
  EXPECT_EQ(pivot->Position().x, 0.0f);
  EXPECT_EQ(pivot->Position().z, 0.0f);
}

TEST_F(TiltFixture, WideLimitsFoldPastMinus360First) {
  // minAngle is a size, not a signed limit: the tilt may run from -minAngle to maxAngle, here
  // -1000 to 1000. The clamp therefore plays no part, and the -5 comes from the fold alone.
  cam->minAngle = cam->maxAngle = 1000;
  cam->rotationY = -350;
  MoveBy(-100);  // -365: brought back to -5
  EXPECT_FLOAT_EQ(cam->rotationY, -5.0f);
}

TEST_F(TiltFixture, BlockedCameraKeepsTiltAndPivot) {
  // A tilt of 40 x 0.15 = 6 comes first, so that a block which reset the camera to 0 would be told
  // apart from one that holds it.
  MoveBy(40);
  float tilt = cam->rotationY;
  Vec3 pivotAt = pivot->Position();
  cam->IsBlocked = true;
  MoveBy(100);
  EXPECT_EQ(cam->rotationY, tilt);
  EXPECT_EQ(pivot->Position(), pivotAt);
}

TEST(PlayerCameraOrbit, WithoutTaggedObjectStaysAndLogsOnce) {
  Engine e;
  Node& n = e.CreateNode("orbiter");
  n.SetPosition({5, 0, 0});
  n.AddComponent<PlayerCameraOrbit>();
  // The search fails in frame after frame, yet the message must appear once, not 30 times.
  for (int i = 0; i < 30; ++i) e.RunFrame(DT);
  EXPECT_EQ(n.Position(), Vec3(5, 0, 0));
  EXPECT_EQ(CountLines(e, "No object tagged Cube"), 1);
}

TEST(PlayerCameraOrbit, CirclesTheObjectAtItsRadius) {
  Engine e;
  Node& cube = e.CreateNode("level");
  cube.SetTag("Cube");
  cube.SetPosition({0, 1, 0});
  Node& n = e.CreateNode("orbiter");
  // The start is 4 away from the object while radius says 3, so the first placement shows up as a
  // jump inwards.
  n.SetPosition({4, 1, 0});
  PlayerCameraOrbit& o = n.AddComponent<PlayerCameraOrbit>();
  o.radius = 3;  // authored: used for the first placement only
  e.RunFrame(DT);
  EXPECT_EQ(o.center, &cube);
  // Once the camera is placed, radius holds 2, the distance it then closes in to. From 3 at 0.5
  // per second that takes two seconds, so after one second it is still on its way at 2.5.
  EXPECT_FLOAT_EQ(o.radius, 2.0f);
  float d0 = Vec3::Distance(n.Position(), cube.Position());
  EXPECT_NEAR(d0, 3.0f - DT * 0.5f, 1e-4f);  // placed at 3, then closing in at 0.5 per second
  // With the frame above this makes 60 frames, one second in all.
  for (int i = 0; i < 59; ++i) e.RunFrame(DT);
  // One second: 80 degrees about the vertical, and half a unit closer.
  Vec3 rel = n.Position() - cube.Position();
  EXPECT_NEAR(rel.y, 0.0f, 1e-4f);
  EXPECT_NEAR(rel.Magnitude(), 2.5f, 1e-3f);
  float angle = std::atan2(-rel.z, rel.x) * 180.0f / 3.14159265f;  // left-handed: +y turns x towards -z
  EXPECT_NEAR(angle, 80.0f, 0.05f);
}

TEST(PlayerCameraOrbit, FollowsTheNextObjectAfterTheFirstIsDestroyed) {
  Engine e;
  Node* cube = &e.CreateNode("level1");
  cube->SetTag("Cube");
  Node& n = e.CreateNode("orbiter");
  n.SetPosition({2, 0, 0});
  n.AddComponent<PlayerCameraOrbit>();
  e.RunFrame(DT);
  e.Destroy(cube);
  e.RunFrame(DT);
  // The position is read one frame after the Destroy, so that only movement without an object is
  // compared.
  Vec3 parked = n.Position();
  e.RunFrame(DT);
  EXPECT_EQ(n.Position(), parked);
  // The orbit goes on looking while it has no object, so a new node with the tag is picked up in
  // the next frame without being handed over.
  Node& next = e.CreateNode("level2");
  next.SetTag("Cube");
  next.SetPosition({0, 0, 10});
  e.RunFrame(DT);
  EXPECT_NE(n.Position(), parked);
  // The gap between the two objects lasted more than one frame but is reported once.
  EXPECT_EQ(CountLines(e, "No object tagged Cube"), 1);
}

// OnPointDown and OnPointUp are called directly, so no touch area, canvas or event system is
// needed. Press and release each log a TOUCH line, but only the press raises OnTouch.
TEST(TouchCollider, PressLogsTwiceAndAnnouncesOnce) {
  Engine e;
  TouchCollider& t = e.CreateNode("hand").AddComponent<TouchCollider>();
  int touches = 0;
  t.OnTouch.Subscribe([&] { ++touches; });
  EXPECT_FALSE(t.IsTouching());
  t.OnPointDown();
  EXPECT_TRUE(t.IsTouching());
  EXPECT_EQ(touches, 1);
  t.OnPointUp();
  EXPECT_FALSE(t.IsTouching());
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(CountLines(e, "TOUCH"), 2);
}

namespace {

// A see-through hand of 200 x 200 in the middle of an upright screen, with a button over
// its top-right corner, as a window's or the HUD's would lie above the guide.
struct HandOnScreen {
  Engine e;
  EventSystem events;
  TouchCollider* touch = nullptr;
  Node* hand = nullptr;
  int touches = 0;

  HandOnScreen() {
    e.AddModule(&events);
    e.GetInput().SetScreenSize(1080, 1920);
    Node& canvas = e.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    Node& guide = canvas.CreateChild("guide");
    guide.AddComponent<RectTransform>().Stretch();
    touch = &guide.AddComponent<TouchCollider>();
    hand = &guide.CreateChild("hand");
    hand->AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    // The hand's image does not take fingers itself; the receiver tests touchArea instead. If the
    // image were a target, it would count as a UI element taking the finger.
    hand->AddComponent<Image>().raycastTarget = false;
    touch->touchArea = hand->GetComponent<RectTransform>();
    touch->OnTouch.Subscribe([this] { ++touches; });
    Node& button = canvas.CreateChild("button");
    // The hand covers 440 to 640 across and 860 to 1060 up, the button 590 to 690 and 1010 to
    // 1110. They share the corner from (590, 1010) to (640, 1060), where the test point (620,
    // 1040) lies.
    button.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {100, 100}, {100, 100});
    button.AddComponent<Image>();
    e.RunFrame(DT);
  }
  // Members are destroyed in reverse order, so events goes before the engine, which must let go of
  // its pointer first.
  ~HandOnScreen() { e.RemoveModule(&events); }
  // A copy would be wrong: the engine holds the address of events, and the OnTouch handler has
  // captured this.
  HandOnScreen(const HandOnScreen&) = delete;
  HandOnScreen& operator=(const HandOnScreen&) = delete;
};

}  // namespace

TEST(TouchCollider, NoticesAFingerOnItsAreaThatNoUiElementTakes) {
  const struct {
    const char* where;
    Vec2 point;
    bool noticed;
  } cases[] = {
      {"inside the hand", {500, 920}, true},
      {"on the button over the hand's corner", {620, 1040}, false},
      {"beside the hand", {300, 960}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    HandOnScreen s;
    s.e.GetInput().FingerDown(0, c.point);
    s.e.RunFrame(DT);
    EXPECT_EQ(s.touch->IsTouching(), c.noticed);
    EXPECT_EQ(s.touches, c.noticed ? 1 : 0);
    // A second frame with the finger held must keep the press without announcing it again.
    s.e.RunFrame(DT);
    EXPECT_EQ(s.touch->IsTouching(), c.noticed) << "held";
    s.e.GetInput().FingerUp(0);
    s.e.RunFrame(DT);
    EXPECT_FALSE(s.touch->IsTouching());
    EXPECT_EQ(s.touches, c.noticed ? 1 : 0);
    EXPECT_EQ(CountLines(s.e, "TOUCH"), c.noticed ? 2 : 0);
  }
}

TEST(TouchCollider, AFingerThatSlidesOntoTheHandIsNoPress) {
  HandOnScreen s;
  // The finger comes down left of the hand, whose edge is at 440, and then moves to its centre.
  // Only a touch that begins on the area counts.
  s.e.GetInput().FingerDown(0, {300, 960});
  s.e.RunFrame(DT);
  s.e.GetInput().FingerMove(0, {540, 960});
  s.e.RunFrame(DT);
  EXPECT_FALSE(s.touch->IsTouching());
  EXPECT_EQ(s.touches, 0);
}

TEST(TouchCollider, HidingThePressedHandEndsThePress) {
  HandOnScreen s;
  s.e.GetInput().FingerDown(0, {540, 960});
  s.e.RunFrame(DT);
  ASSERT_TRUE(s.touch->IsTouching());
  // No frame runs before the checks, so the press must end within SetActive itself. That ending
  // logs the second TOUCH line, as a release would.
  s.touch->GetNode().SetActive(false);
  EXPECT_FALSE(s.touch->IsTouching());
  EXPECT_EQ(CountLines(s.e, "TOUCH"), 2);
  // Shown again, it waits for a new finger: the old one's lift is no press or release.
  s.touch->GetNode().SetActive(true);
  s.e.GetInput().FingerUp(0);
  s.e.RunFrame(DT);
  EXPECT_EQ(CountLines(s.e, "TOUCH"), 2);
  EXPECT_EQ(s.touches, 1);
}

// Under reduced motion nothing circles the object unasked: the orbit holds its place
// (still keeping its distance); without it the orbit goes round as before.
TEST(PlayerCameraOrbit, ReducedMotionHoldsItWhereItIs) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    Engine e;
    Node& cube = e.CreateNode("level");
    cube.SetTag("Cube");
    Node& n = e.CreateNode("orbiter");
    // Starting at distance 2, where the orbit settles, keeps the distance the same in both modes,
    // so only the angle tells them apart. Thirty frames are half a second: 80 x 0.5 = 40 degrees
    // in full motion, 0 when reduced.
    n.SetPosition({2, 0, 0});
    auto& o = n.AddComponent<PlayerCameraOrbit>();
    o.reducedMotion = [&reduced] { return reduced; };
    for (int i = 0; i < 30; ++i) e.RunFrame(DT);
    const Vec3 rel = n.Position() - cube.Position();
    EXPECT_NEAR(rel.Magnitude(), 2.0f, 1e-4f);
    const float angle = std::atan2(-rel.z, rel.x) * 180.0f / 3.14159265f;
    EXPECT_NEAR(angle, reduced ? 0.0f : 40.0f, 0.05f);
  }
}
