// The camera's frame: a view fitted into part of the screen, and the ray back from it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

using namespace qb;

TEST(CameraFrame, TheFramedDirectionsLandInTheAreaAndRaysComeBackThroughThem) {
  Engine e;
  e.GetInput().SetScreenSize(2000, 1000);
  Node& n = e.CreateNode("Camera");
  auto& cam = n.AddComponent<Camera>();
  cam.frame.enabled = true;
  cam.frame.area = {0.0f, 0.1f, 0.5f, 0.6f};  // 1000 x 600 px from (0, 100)
  cam.frame.center = {0.1f, 0.2f};
  cam.frame.halfExtent = 0.3f;

  struct Case {
    Vec2 tangent;  // direction right and up of the view axis, per unit forward
    Vec2 screen;
  };
  // The area's short side (600 px) holds tangents 0.3 either side of the centre.
  const Case cases[] = {
      {{0.1f, 0.2f}, {500, 400}}, {{0.1f, 0.5f}, {500, 700}},  {{0.1f, -0.1f}, {500, 100}},
      {{0.4f, 0.2f}, {800, 400}}, {{-0.2f, 0.2f}, {200, 400}},
  };
  for (const Case& c : cases) {
    Vec3 s = cam.WorldToScreenPoint({c.tangent.x * 10, c.tangent.y * 10, 10});
    EXPECT_NEAR(s.x, c.screen.x, 0.05f);
    EXPECT_NEAR(s.y, c.screen.y, 0.05f);
    Ray r = cam.ScreenPointToRay(c.screen);
    EXPECT_NEAR(r.direction.x / r.direction.z, c.tangent.x, 1e-4f);
    EXPECT_NEAR(r.direction.y / r.direction.z, c.tangent.y, 1e-4f);
  }
  // Off, the field of view frames the whole screen as before.
  cam.frame.enabled = false;
  Vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 1000, 0.05f);
  EXPECT_NEAR(centre.y, 500, 0.05f);
}
