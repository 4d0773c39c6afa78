// The level report's light measure: the mean brightness of an object's own pixels, the
// band at the tilt limits, and a low white box under a sun from above, seen from the side
// and from below, drawn by the real renderer with and without the light that reaches its
// underside.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/DrawList.h"
#include "tools/level-report/Brightness.h"

using namespace qb;

namespace {

TEST(Brightness, MeanIsTheLuminanceOfTheMaskedPixelsOnly) {
  // Four pixels: white, pure green, black, red; the mask picks some of them.
  const std::vector<unsigned char> rgba{255, 255, 255, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255, 0, 0, 255};
  struct Case {
    const char* what;
    std::vector<unsigned char> mask;
    double mean;
  };
  const Case cases[] = {
      {"white alone", {1, 0, 0, 0}, 1.0},     {"green counts as the eye sees it", {0, 1, 0, 0}, 0.7152},
      {"white and black", {1, 0, 1, 0}, 0.5}, {"the unmasked red is left out", {0, 1, 1, 0}, 0.7152 / 2},
      {"nothing masked", {0, 0, 0, 0}, -1.0}, {"a mask of another size", {1, 1}, -1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(MeanBrightness(rgba, c.mask), c.mean, 1e-4) << c.what;
}

TEST(Brightness, BandHoldsHalfTheUntiltedBrightnessAtEachLimit) {
  struct Case {
    const char* what;
    double below, above;
    std::vector<std::string> faults;  // the start of each
  };
  const Case cases[] = {
      {"both at half or more", 0.2, 0.5, {}},
      {"dark from below", 0.14, 0.4, {"light from below (tilt +30) 0.35"}},
      {"dark from above", 0.4, 0.1, {"light from above (tilt -30) 0.25"}},
      {"dark both ways", 0.0, 0.1, {"light from below (tilt +30) 0.00", "light from above (tilt -30) 0.25"}},
  };
  for (const Case& c : cases) {
    BrightnessFigures f;
    f.level = 0.4;
    f.below = c.below;
    f.above = c.above;
    const std::vector<std::string> faults = BrightnessFaults(f);
    ASSERT_EQ(faults.size(), c.faults.size()) << c.what;
    for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << c.what << ": " << faults[i];
  }
  BrightnessFigures failed;
  failed.error = "the tilt stopped at 12 on its way to 30";
  ASSERT_EQ(BrightnessFaults(failed).size(), 1u);
  EXPECT_EQ(BrightnessFaults(failed)[0], "light not measured: the tilt stopped at 12 on its way to 30");
}

// A unit box with a face per side (flat normals).
std::shared_ptr<Mesh> Box() {
  auto m = std::make_shared<Mesh>();
  const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    const Vec3 u = n.y != 0.0f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 v = Vec3::Cross(n, u);
    const int first = static_cast<int>(m->vertices.size());
    for (Vec3 corner : {n - u - v, n + u - v, n + u + v, n - u + v}) {
      m->vertices.push_back(corner * 0.5f);
      m->normals.push_back(n);
    }
    m->triangles.insert(m->triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  m->RecalculateBounds();
  return m;
}

struct LitBox : ::testing::Test {
  Engine e;
  Node* camera = nullptr;
  std::unique_ptr<BrightnessMeter> meter;
  void SetUp() override {
    Result<std::unique_ptr<BrightnessMeter>> made = BrightnessMeter::Create(std::string(QB_SOURCE_DIR) + "/content");
    if (!made) GTEST_SKIP() << "no offscreen GL context here: " << made.Error();
    meter = std::move(*made);
    e.GetInput().SetScreenSize(BrightnessMeter::WIDTH, BrightnessMeter::HEIGHT);
    camera = &e.CreateNode("camera");
    camera->AddComponent<Camera>();
    Node& box = e.CreateNode("box");
    box.SetLocalScale({1.0f, 0.5f, 1.0f});  // a low box, its underside wide as a saucer's
    box.AddComponent<MeshFilter>().mesh = Box();
    box.AddComponent<MeshRenderer>();
    Node& sun = e.CreateNode("sun");
    sun.SetLocalEulerAngles({70, 20, 0});  // mostly straight down
    sun.AddComponent<DirectionalLight>();
  }
  // The box's brightness from `degrees` below the level view, 4 units away.
  double From(float degrees, bool lightBelow) {
    const float a = degrees * 3.14159265f / 180.0f;
    const Vec3 eye{0.0f, -4.0f * std::sin(a), -4.0f * std::cos(a)};
    camera->SetLocalPosition(eye);
    camera->SetLocalRotation(Quat::LookRotation(eye * -1.0f));
    DrawList list = BuildDrawList(e);
    if (!lightBelow) {
      list.light.fillIntensity = 0.0f;
      list.light.groundAmbient = Color(0, 0, 0, 1);
    }
    list.camera.clearColor = Color(0, 0, 0, 1);
    return meter->Measure(list, e.Log());
  }
};

TEST_F(LitBox, UnlitFromBelowFailsAndTheGameLightPasses) {
  for (bool lightBelow : {false, true}) {
    BrightnessFigures f;
    f.level = From(0.0f, lightBelow);
    f.below = From(60.0f, lightBelow);
    f.above = From(-60.0f, lightBelow);
    ASSERT_GT(f.level, 0.2) << "the box is drawn and lit from the side";
    EXPECT_EQ(BrightnessFaults(f).empty(), lightBelow)
        << (lightBelow ? "the fill and the ground's bounce" : "the sun and the sky alone") << ": from below " << f.BelowShare()
        << ", from above " << f.AboveShare();
  }
}

}  // namespace
