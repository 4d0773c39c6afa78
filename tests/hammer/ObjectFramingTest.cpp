// Framing the level object into the free part of the play screen: the largest circle
// the controls leave, the outline of a sphere in tangents of the view, and the camera
// frame that puts the one inside the other.
#include <gtest/gtest.h>

#include <cmath>

#include "hammer/ObjectFraming.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

using namespace qb;

namespace {

float Gap(Vec2 p, const Rect& r) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

TEST(ObjectFraming, LargestFreeCircleKeepsOffTheControls) {
  const Rect tall{0, 0, 1080, 2400};
  struct Case {
    const char* what;
    std::vector<Rect> keepClear;
    float radius;  // expected, within a few pixels
  };
  const Case cases[] = {
      {"nothing in the way: the width decides", {}, 540},
      {"a top bar and an answer row: still the width", {{0, 2200, 1080, 200}, {0, 0, 1080, 624}}, 540},
      {"a tall column of keys on the right", {{600, 0, 480, 2400}}, 300},
      {"everything covered", {{0, 0, 1080, 2400}}, 0},
  };
  for (const Case& c : cases) {
    const ScreenCircle circle = LargestFreeCircle(tall, c.keepClear);
    EXPECT_NEAR(circle.radius, c.radius, 6.0f) << c.what;
    for (const Rect& k : c.keepClear) EXPECT_GE(Gap(circle.centre, k), circle.radius - 0.5f) << c.what;
  }
}

TEST(ObjectFraming, OfEqualCirclesTheMiddleOneIsTaken) {
  // Free from y 624 to 2200 and 1080 wide: a 540 circle fits anywhere from y 1164 to 1660.
  const ScreenCircle c = LargestFreeCircle({0, 0, 1080, 2400}, {{0, 2200, 1080, 200}, {0, 0, 1080, 624}});
  EXPECT_NEAR(c.centre.x, 540.0f, 12.0f);
  EXPECT_NEAR(c.centre.y, 1412.0f, 30.0f);
}

TEST(ObjectFraming, SphereTangentsBoundItsOutline) {
  Vec2 middle;
  float half = 0;
  ASSERT_TRUE(SphereTangents({0, 0, 10}, 1, middle, half));
  EXPECT_NEAR(middle.x, 0.0f, 1e-6f);
  EXPECT_NEAR(middle.y, 0.0f, 1e-6f);
  EXPECT_NEAR(half, std::tan(std::asin(0.1f)), 1e-5f);
  // Off to the side the outline is wider than straight ahead, and centred past the centre.
  ASSERT_TRUE(SphereTangents({5, 0, 10}, 1, middle, half));
  EXPECT_GT(middle.x, 0.5f);
  EXPECT_GT(half, std::tan(std::asin(0.1f)));
  EXPECT_FALSE(SphereTangents({0, 0, 0.5f}, 1, middle, half)) << "the eye inside the sphere";
  EXPECT_FALSE(SphereTangents({0, 0, -10}, 1, middle, half)) << "behind the eye";
}

// A camera off the object's level, a tall screen with a top bar and two side buttons
// low down: every point of the object's sphere is drawn inside the free circle.
TEST(ObjectFraming, TheObjectsSphereIsSeenInsideTheFreeCircle) {
  for (Vec2 screen : {Vec2{1080, 2400}, Vec2{390, 844}, Vec2{1280, 800}}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    Engine e;
    e.GetInput().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Node& canvasNode = e.CreateNode("Canvas");
    canvasNode.AddComponent<Canvas>();
    Node& area = canvasNode.CreateChild("ObjectArea");
    area.AddComponent<RectTransform>().Stretch();
    Node& hud = canvasNode.CreateChild("Hud");
    hud.AddComponent<RectTransform>().Stretch();
    Node& bar = hud.CreateChild("Bar");
    bar.AddComponent<RectTransform>().Place({0.5f, 1.0f}, {0, -100}, {1080, 200});
    bar.AddComponent<Image>();
    for (float x : {-440.0f, 440.0f}) {
      Node& side = hud.CreateChild("Side");
      side.AddComponent<RectTransform>().Place({0.5f, 0.0f}, {x, 700}, {200, 200});
      side.AddComponent<Image>();
    }
    Node& eye = e.CreateNode("Camera");
    eye.SetPosition({0, 0, 6});
    eye.SetRotation(Quat::Euler(0, 180, 0));
    auto& camera = eye.AddComponent<Camera>();
    Node& pivot = e.CreateNode("Pivot");
    pivot.SetPosition({0, 0.7f, 0});
    pivot.CreateChild("Object");
    auto& framing = area.AddComponent<ObjectFraming>();
    framing.camera = &camera;
    framing.pivot = &pivot;
    framing.area = &area;
    framing.canvas = &canvasNode;
    framing.keepClearGroups = {"Hud"};
    framing.radiusOf = [](const Node&) { return 1.3f; };
    e.RunFrame(0.02);
    ASSERT_TRUE(camera.frame.enabled);
    const ScreenCircle circle = framing.Circle();
    ASSERT_GT(circle.radius, 50.0f);
    for (int i = 0; i < 12; ++i)
      for (int j = -5; j <= 5; ++j) {
        const float a = 0.5236f * static_cast<float>(i), b = 0.2856f * static_cast<float>(j);
        const Vec3 on = pivot.Position() + Vec3{std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a)} * 1.3f;
        const Vec3 s = camera.WorldToScreenPoint(on);
        EXPECT_LE((Vec2{s.x, s.y} - circle.centre).Magnitude(), circle.radius + 0.5f);
      }
    for (const Rect& k : framing.KeepClear()) EXPECT_GE(Gap(circle.centre, k), circle.radius - 0.5f);
  }
}
