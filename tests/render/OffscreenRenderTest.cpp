#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/OffscreenRenderer.h"
#include "platform/core/Engine.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Glow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {

constexpr int W = 90, H = 160;

struct Pixel {
  int r, g, b;
};

// A camera 5 units in front of a 2 x 2 quad at the origin, on a small offscreen frame.
struct OffscreenFixture : ::testing::Test {
  Engine e;
  std::unique_ptr<OffscreenRenderer> renderer;
  std::shared_ptr<Mesh> quad = std::make_shared<Mesh>();
  MeshRenderer* surface = nullptr;
  Node* canvas = nullptr;
  // Four bytes per pixel from the last ReadPixels. At indexes into it, so a frame must have been
  // read first.
  std::vector<unsigned char> pixels;

  void SetUp() override {
    Result<std::unique_ptr<OffscreenRenderer>> made = OffscreenRenderer::Create(W, H, std::string(QB_SOURCE_DIR) + "/content");
    if (!made) GTEST_SKIP() << "no offscreen GL context here: " << made.Error();
    renderer = std::move(*made);
    e.GetInput().SetScreenSize(W, H);
    Node& cam = e.CreateNode("camera");
    cam.SetLocalPosition({0, 0, -5});
    cam.AddComponent<Camera>().clearColor = Color::Rgb8(40, 60, 80);
    quad->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Both triangles run clockwise as the camera at z = -5 sees them: 0, 2, 1 goes bottom left,
    // top right, bottom right.
    quad->triangles = {0, 2, 1, 0, 3, 2};
    Node& n = e.CreateNode("quad");
    n.AddComponent<MeshFilter>().mesh = quad;
    surface = &n.AddComponent<MeshRenderer>();
    surface->material.unlit = true;
    surface->material.color = Color::Rgb8(0, 200, 0);
    canvas = &e.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // Draws the scene as it stands, without running an engine frame first. A failed ASSERT here
  // returns from this helper only, not from the calling test.
  void Render() {
    renderer->RenderFrame(e);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->Gl().ReadPixels(pixels, w, h));
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
  }
  // x from the left, y from the top, like the saved picture.
  Pixel At(int x, int y) const {
    // Rows are W pixels of four bytes: At(2, 2) starts at byte (2 * 90 + 2) * 4 = 728. The fourth
    // byte, alpha, is left out.
    const unsigned char* p = &pixels[static_cast<std::size_t>((y * W + x) * 4)];
    return {p[0], p[1], p[2]};
  }
};

void ExpectNear(Pixel p, Pixel want, int tolerance, const char* where) {
  EXPECT_NEAR(p.r, want.r, tolerance) << where;
  EXPECT_NEAR(p.g, want.g, tolerance) << where;
  EXPECT_NEAR(p.b, want.b, tolerance) << where;
}

}  // namespace

TEST_F(OffscreenFixture, ClearsToTheCameraColourAndDrawsTheMesh) {
  Render();
  ExpectNear(At(2, 2), {40, 60, 80}, 1, "corner");
  ExpectNear(At(W / 2, H / 2), {0, 200, 0}, 1, "centre");
}

TEST_F(OffscreenFixture, LitSurfaceFacingTheCameraIsNeitherBlackNorBlownOut) {
  surface->material.unlit = false;
  surface->material.color = Color::White();
  Render();
  Pixel p = At(W / 2, H / 2);
  // Summing the channels leaves room for tinted light: between 270 and 750 out of a possible 765.
  // No normals are assigned in this test, so the surface must light without them.
  EXPECT_GT(p.r + p.g + p.b, 3 * 90);
  EXPECT_LT(p.r + p.g + p.b, 3 * 250);
}

TEST_F(OffscreenFixture, BrokenNormalsAreReplacedSoTheSurfaceStillLights) {
  surface->material.unlit = false;
  surface->material.color = Color::Rgb8(200, 120, 60);
  // Points from the quad back at the camera. Set before the first render, it gives the picture
  // that the broken normals must match.
  quad->normals.assign(4, Vec3{0, 0, -1});
  Render();
  Pixel good = At(W / 2, H / 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Vec3 broken : {Vec3{0, 0, 0}, Vec3{nan, nan, nan}}) {
    quad->normals.assign(4, broken);
    quad->UploadMeshData();
    Render();
    ExpectNear(At(W / 2, H / 2), good, 2, "centre");
  }
}

TEST_F(OffscreenFixture, GlowIsARoundSoftLightFacingTheCameraAddedToWhatIsBehind) {
  surface->GetNode().SetActive(false);
  // Turned edge-on to the camera: a flat square would vanish, a glow faces the camera.
  Node& glow = AddGlow(e.CreateNode("light"), "glow", 1.0f, Color::Rgb8(200, 150, 100));
  glow.SetLocalEulerAngles({0, 90, 0});
  Render();
  const Pixel background{40, 60, 80};
  const Pixel centre = At(W / 2, H / 2);
  EXPECT_GT(centre.r, 200) << "the core is added to the background";
  EXPECT_GT(centre.b, background.b) << "added, not painted over";
  // The quad spans about 27 pixels either side of the middle (a 2-unit square 5 units
  // away, 60 degrees of view over 160 pixels): half way out it is dimmer, at the
  // square's corner (outside the round) nothing is left.
  const Pixel half = At(W / 2 + 13, H / 2);
  EXPECT_LT(half.r, centre.r - 30);
  EXPECT_GT(half.r, background.r + 10);
  ExpectNear(At(W / 2 + 21, H / 2 + 21), background, 2, "the square's corner");
  ExpectNear(At(W / 2 + 26, H / 2), background, 6, "the edge of the round");
}

TEST_F(OffscreenFixture, ChangedMeshIsDrawnAfterItsUpload) {
  Render();
  // With the quad about 53 pixels high, one unit is about 27 pixels. Column 37 is then near x =
  // -0.3, inside the quad now but left of its new edge at 0.2; column 57 is near x = 0.45 and
  // stays covered.
  ExpectNear(At(W / 2 - 8, H / 2), {0, 200, 0}, 1, "left of centre, before");
  // Squeeze the quad into the right half.
  quad->vertices = {{0.2f, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0.2f, 1, 0}};
  quad->UploadMeshData();
  Render();
  ExpectNear(At(W / 2 - 8, H / 2), {40, 60, 80}, 1, "left of centre, after");
  ExpectNear(At(W / 2 + 12, H / 2), {0, 200, 0}, 1, "right of centre, after");
}

TEST_F(OffscreenFixture, GradientMaterialRunsFromColourAtTheBottomToTopColour) {
  surface->material.gradient = true;
  surface->material.color = Color::Rgb8(0, 0, 255);
  surface->material.gradientTop = Color::Rgb8(255, 0, 0);
  Render();
  // The quad spans about a third of the frame's height around its middle.
  Pixel top = At(W / 2, H / 2 - 20), bottom = At(W / 2, H / 2 + 20);
  // Rows 60 and 100 lie inside the quad but short of its ends, so neither colour is expected pure
  // there; a gap of 100 shows the direction without fixing exact values.
  EXPECT_GT(top.r, bottom.r + 100);
  EXPECT_GT(bottom.b, top.b + 100);
}

TEST_F(OffscreenFixture, VertexColoursCountOnlyWhenTheMaterialAsksForThem) {
  quad->colors.assign(4, Color::Rgb8(200, 100, 0));
  // White leaves the product equal to the vertex colour, so the second check can expect 200, 100,
  // 0 unchanged.
  surface->material.color = Color::White();
  Render();
  ExpectNear(At(W / 2, H / 2), {255, 255, 255}, 1, "material colour alone");
  surface->material.useVertexColors = true;
  Render();
  ExpectNear(At(W / 2, H / 2), {200, 100, 0}, 1, "times the vertex colours");
}

TEST_F(OffscreenFixture, UiDrawsOverTheSceneWithItsAlpha) {
  Node& box = canvas->CreateChild("box");
  box.AddComponent<RectTransform>().Place({0, 1}, {0, 0}, {300, 300}, {0, 1});  // top-left corner
  box.AddComponent<Image>().color = Color::Rgb8(255, 0, 0);
  box.GetComponent<Image>()->shape = ImageShape::Rect;
  Node& veil = canvas->CreateChild("veil");
  veil.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {200, 200});  // over the quad
  veil.AddComponent<Image>().color = Color{1, 1, 1, 0.5f};
  veil.GetComponent<Image>()->shape = ImageShape::Rect;
  Render();
  ExpectNear(At(3, 3), {255, 0, 0}, 1, "top-left box");
  // Half white over green, by channel: 0.5 * 255 + 0.5 * 0 = 127.5 and 0.5 * 255 + 0.5 * 200 =
  // 227.5. This holds for blending the stored values; a linear-light blend would come out
  // brighter.
  ExpectNear(At(W / 2, H / 2), {128, 228, 128}, 2, "half-white veil over green");
}

TEST_F(OffscreenFixture, TextAndSpritesLeaveInk) {
  Node& label = canvas->CreateChild("label");
  label.AddComponent<RectTransform>().Place({0.5f, 0}, {0, 200}, {1000, 300}, {0.5f, 0});
  Text& text = label.AddComponent<Text>();
  text.text = "HI";
  text.fontSize = 250;
  text.color = Color::Rgb8(255, 255, 0);
  Node& icon = canvas->CreateChild("icon");
  icon.AddComponent<RectTransform>().Place({0, 1}, {0, 0}, {300, 300}, {0, 1});
  icon.AddComponent<Image>().sprite = "coin";
  Render();
  int yellow = 0, gold = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Pixel p = At(x, y);
      // The label is anchored to the bottom edge and the icon to the top left corner, so each is
      // counted in its own part of the frame. The red limit keeps out the background (40) and the
      // quad (0).
      if (y > H / 2 && p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
      if (y < H / 4 && x < W / 3 && p.r > 200 && p.g > 120 && p.b < 90) ++gold;
    }
  EXPECT_GT(yellow, 40);
  EXPECT_GT(gold, 40);
}

TEST_F(OffscreenFixture, ScreenshotIsAPngOfTheFrame) {
  std::string path =
      (std::filesystem::temp_directory_path() / ("qb_render_test_" + std::to_string(::getpid())) / "shot.png").string();
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  Render();
  Result<void> saved = renderer->SaveScreenshot(path);
  ASSERT_TRUE(saved) << saved.Error();
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, W);
  EXPECT_EQ(h, H);
  // Top row first, like the frame read back.
  EXPECT_NEAR(png[0], 40, 1);
  const std::size_t centre = (static_cast<std::size_t>(H / 2) * W + W / 2) * 4;
  EXPECT_NEAR(png[centre + 1], 200, 1);
  stbi_image_free(png);
}

// The shaders are the ones the browser compiles too (GL ES 3 / WebGL 2): on a machine
// that has a GL ES 3 context they must compile and link, never skip.
TEST(GlRenderer, ShadersCompileAndLinkOnAGlEs3Context) {
  WindowOptions o;
  o.width = 16;
  o.height = 16;
  o.offscreen = true;
  Result<std::unique_ptr<DesktopWindow>> window = DesktopWindow::Open(o);
  if (!window) GTEST_SKIP() << "no offscreen GL context here: " << window.Error();
  Result<std::unique_ptr<GlRenderer>> renderer =
      GlRenderer::Create(&DesktopWindow::GetProcAddress, std::string(QB_SOURCE_DIR) + "/content");
  ASSERT_TRUE(renderer) << renderer.Error();
  EXPECT_NE(std::string((*renderer)->GlVersion()).find("OpenGL ES 3"), std::string::npos) << (*renderer)->GlVersion();
  renderer->reset();  // before its context goes
}

TEST(OffscreenRenderer, ScreenshotBeforeAnyFrameFailsWithAReason) {
  auto renderer = OffscreenRenderer::Create(16, 16, std::string(QB_SOURCE_DIR) + "/content");
  if (!renderer) GTEST_SKIP() << renderer.Error();
  Result<void> saved = (*renderer)->SaveScreenshot("/tmp/qb_never.png");
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.Error().find("no frame"), std::string::npos);
}

TEST_F(OffscreenFixture, WarmUpSpreadsTheFirstFrameAndThenDrawsItWhole) {
  renderer->Gl().WarmUpFirstFrame(0.0);  // no share to speak of: one step per frame
  int frames = 0;
  while (renderer->Gl().FramesDrawn() == 0 && frames < GlRenderer::MAX_WARM_FRAMES + 1) {
    renderer->RenderFrame(e);
    ++frames;
  }
  // The font atlas and the quad uploaded, each pass drawn once, then the frame itself.
  EXPECT_EQ(frames, 5);
  int w = 0, h = 0;
  // Read directly, because Render would draw another frame and hide what the warm-up left behind.
  ASSERT_TRUE(renderer->Gl().ReadPixels(pixels, w, h));
  ExpectNear(At(0, H - 1), {40, 60, 80}, 1, "the pixel the passes were first drawn into");
  ExpectNear(At(W / 2, H / 2), {0, 200, 0}, 1, "centre");
}

// A heavy update (a scene built) must not get a step of the warm-up on top of it: the
// two together would make one long task.
TEST_F(OffscreenFixture, WarmUpSkipsAFrameWhoseUpdateSpentTheShare) {
  renderer->Gl().WarmUpFirstFrame(0.0);  // one step per frame, as in the test above
  int frames = 0;
  while (renderer->Gl().FramesDrawn() == 0 && frames < GlRenderer::MAX_WARM_FRAMES + 1) {
    // Frames 0 to 2 report 1.0 spent against a share of 0.0 and take no step; from frame 3 on
    // nothing is spent, so the steps run: 3 + 5 = 8.
    renderer->Gl().WarmUpFrameSpent(frames < 3 ? 1.0 : 0.0);
    renderer->RenderFrame(e);
    ++frames;
  }
  EXPECT_EQ(frames, 8) << "three busy frames, then the five steps of a plain warm-up";
}

// A window's icons are made ready in the spare frames after the first picture, one a
// frame, so the window's first showing paints none of them; a busy frame makes none.
TEST_F(OffscreenFixture, AfterTheFirstPictureHiddenSpritesAreMadeReadyInSpareFrames) {
  Node& shown = canvas->CreateChild("shown");
  shown.AddComponent<RectTransform>().Place({0, 1}, {0, 0}, {300, 300}, {0, 1});
  shown.AddComponent<Image>().sprite = "coin";
  Node& window = canvas->CreateChild("window");
  for (const char* name : {"lamp", "bomb", "coin"}) {
    Node& icon = window.CreateChild(name);
    icon.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    icon.AddComponent<Image>().sprite = name;
  }
  window.SetActive(false);
  renderer->Gl().WarmUpFirstFrame(1000.0);
  while (renderer->Gl().FramesDrawn() == 0) renderer->RenderFrame(e);
  // The first picture's own coin; that frame lists the scene's sprites.
  EXPECT_EQ(renderer->Gl().SpritesLoaded(), 1u);
  // 2000 spent exceeds the share of 1000 given above, so this frame prepares nothing.
  renderer->Gl().WarmUpFrameSpent(2000.0);
  renderer->RenderFrame(e);
  EXPECT_EQ(renderer->Gl().SpritesLoaded(), 1u) << "a frame without time to spare";
  renderer->Gl().WarmUpFrameSpent(0.0);
  renderer->RenderFrame(e);
  EXPECT_EQ(renderer->Gl().SpritesLoaded(), 2u);
  renderer->RenderFrame(e);
  EXPECT_EQ(renderer->Gl().SpritesLoaded(), 3u) << "the coin is in already; the bomb is next";
  // Further spare frames load nothing: the window's coin shares the one already counted.
  for (int i = 0; i < 5; ++i) renderer->RenderFrame(e);
  EXPECT_EQ(renderer->Gl().SpritesLoaded(), 3u);
  window.SetActive(true);
  const long drawn = renderer->Gl().FramesDrawn();
  Render();
  EXPECT_EQ(renderer->Gl().FramesDrawn(), drawn + 1);
  EXPECT_EQ(renderer->Gl().SpritesLoaded(), 3u) << "the window shows what was made ready";
}

TEST_F(OffscreenFixture, WarmUpWaitsForACameraButNotForever) {
  e.Destroy(e.FindByName("camera"));
  e.RunFrame(1.0f / 60);
  // The large share rules out lack of time as the reason for holding back: MAX_WARM_FRAMES calls
  // draw nothing for want of a camera, and the next call draws regardless.
  renderer->Gl().WarmUpFirstFrame(1000.0);
  for (int i = 0; i < GlRenderer::MAX_WARM_FRAMES; ++i) renderer->RenderFrame(e);
  EXPECT_EQ(renderer->Gl().FramesDrawn(), 0) << "no scene to show yet";
  renderer->RenderFrame(e);
  EXPECT_EQ(renderer->Gl().FramesDrawn(), 1);
}
