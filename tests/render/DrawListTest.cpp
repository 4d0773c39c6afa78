/*
 * Sets up small scenes in an Engine and checks the draw list made from them: meshes, main camera,
 * lights, UI elements and the fingerprint over it all. No picture is rendered; the tests compare
 * the list's numbers with the nodes and components they came from. A list shows the scene as it
 * was when BuildDrawList ran, so after a change a test has to build another. The UI tests share a
 * canvas at half scale, which is why sizes and offsets come out halved, around a screen centre of
 * (270, 480).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/DrawList.h"
#include "platform/render/FillLight.h"
#include "platform/ui/Canvas.h"

using namespace qb;

namespace {

// Returns a new mesh on each call, so a test that edits its vertices changes no other node's
// model.
std::shared_ptr<Mesh> Triangle() {
  auto m = std::make_shared<Mesh>();
  m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m->triangles = {0, 1, 2};
  return m;
}

struct DrawListFixture : ::testing::Test {
  Engine e;
  // Points at a node made by this test's engine, so SetUp has to fill it in again for every test.
  Node* canvas = nullptr;
  void SetUp() override {
    e.GetInput().SetScreenSize(540, 960);  // half the reference canvas: 0.5 px per unit
    canvas = &e.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A null mesh leaves the MeshFilter off altogether, which is a different case from a filter that
  // holds a mesh without vertices; the first test needs both.
  MeshRenderer& MeshNode(const char* name, std::shared_ptr<Mesh> mesh) {
    Node& n = e.CreateNode(name);
    if (mesh) n.AddComponent<MeshFilter>().mesh = std::move(mesh);
    return n.AddComponent<MeshRenderer>();
  }
  template <typename G>
  G& Widget(Node& parent, const char* name, Vec2 pos, Vec2 size) {
    Node& n = parent.CreateChild(name);
    // Anchored at the parent's centre, so pos is an offset from there in canvas units: -100 under
    // a centred parent means 50 px left of it on screen.
    n.AddComponent<RectTransform>().Place({0.5f, 0.5f}, pos, size);
    return n.AddComponent<G>();
  }
};

}  // namespace

TEST_F(DrawListFixture, CollectsOnlyLiveActiveEnabledRenderersWithAMesh) {
  MeshRenderer& shown = MeshNode("shown", Triangle());
  shown.GetNode().SetLocalPosition({1, 2, 3});
  shown.material.color = Color{1, 0, 0, 1};
  // From here on each renderer breaks just one condition: node inactive, component disabled, no
  // filter, nothing in the mesh. If one of these checks were dropped, the size below would no
  // longer be 1.
  MeshNode("inactive", Triangle()).GetNode().SetActive(false);
  MeshNode("disabled", Triangle()).SetEnabled(false);
  MeshNode("no filter", nullptr);
  MeshNode("empty mesh", std::make_shared<Mesh>());

  DrawList list = BuildDrawList(e);
  ASSERT_EQ(list.meshes.size(), 1u);
  const MeshDraw& d = list.meshes[0];
  // The draw points at the renderer's own material instead of holding a copy, so the renderer must
  // outlive the list.
  EXPECT_EQ(d.material, &shown.material);
  EXPECT_EQ(d.mesh.get(), shown.GetNode().GetComponent<MeshFilter>()->mesh.get());
  Mat4 expected = shown.GetNode().LocalToWorldMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(d.world.m[i], expected.m[i]);
}

TEST_F(DrawListFixture, MeshVersionFollowsUploads) {
  auto mesh = Triangle();
  MeshNode("m", mesh);
  // at() throws on an empty list, so a mesh that was not collected fails the test instead of being
  // read out of bounds.
  std::uint64_t before = BuildDrawList(e).meshes.at(0).meshVersion;
  mesh->vertices[0] = {0.5f, 0.5f, 0};
  mesh->UploadMeshData();
  EXPECT_NE(BuildDrawList(e).meshes.at(0).meshVersion, before);
}

TEST_F(DrawListFixture, MainCameraIsTheFirstLiveActiveOne) {
  EXPECT_FALSE(BuildDrawList(e).camera.present);
  // Two cameras that must be passed over stand ahead of the right one, one on an inactive node and
  // one disabled itself. The clear colours tell which was taken: red would be the inactive one.
  Node& off = e.CreateNode("off");
  off.AddComponent<Camera>().clearColor = Color{1, 0, 0, 1};
  off.SetActive(false);
  Node& disabled = e.CreateNode("disabled");
  disabled.AddComponent<Camera>().SetEnabled(false);
  Node& main = e.CreateNode("main");
  main.SetLocalPosition({0, 1, -10});
  Camera& cam = main.AddComponent<Camera>();
  cam.clearColor = Color{0, 0, 1, 1};

  DrawList list = BuildDrawList(e);
  ASSERT_TRUE(list.camera.present);
  EXPECT_EQ(list.camera.clearColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(list.camera.position, (Vec3{0, 1, -10}));
  // A point straight ahead lands in the middle of the screen.
  Vec4 clip = list.camera.projection * (list.camera.view * Vec4{0, 1, 0, 1});
  // Dividing by w gives coordinates from -1 to 1 with 0 in the middle. The point is level with the
  // camera, both at y = 1, and 10 units ahead of it.
  EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 1, 0}).x, 270.0f, 1e-3f);
  Ray r = cam.ScreenPointToRay({270, 480});
  EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
}

TEST_F(DrawListFixture, SunDirectionIsItsForward) {
  Node& sun = e.CreateNode("sun");
  // Forward is +z, and a pitch of 90 degrees turns it to -y.
  sun.SetLocalEulerAngles({90, 0, 0});  // pointing straight down
  sun.AddComponent<DirectionalLight>().intensity = 0.5f;
  DrawList list = BuildDrawList(e);
  EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(list.light.intensity, 0.5f);
}

TEST_F(DrawListFixture, FillTurnsWithTheCameraItRidesOn) {
  Node& cam = e.CreateNode("cam");
  cam.AddComponent<Camera>();
  // Without a fill light the fill runs along the line of sight.
  cam.SetLocalEulerAngles({0, 90, 0});
  DrawList bare = BuildDrawList(e);
  // The camera is turned 90 degrees for this: a default fill fixed along +z would give a dot
  // product of 0 here, not 1.
  EXPECT_NEAR(Vec3::Dot(bare.light.fillDirection, cam.Forward()), 1.0f, 1e-5f);
  Node& fill = cam.CreateChild("fill");
  fill.SetLocalEulerAngles({-30, 0, 0});  // travelling up: from below the eye
  fill.AddComponent<FillLight>().intensity = 0.25f;
  for (float tilt : {0.0f, 60.0f, -60.0f}) {
    // Replaces the whole rotation, so the 90 degree turn used above is gone and only the tilt
    // remains.
    cam.SetLocalEulerAngles({tilt, 0, 0});
    DrawList list = BuildDrawList(e);
    const Vec3 want = fill.Forward();
    EXPECT_NEAR(list.light.fillDirection.x, want.x, 1e-5f) << tilt;
    EXPECT_NEAR(list.light.fillDirection.y, want.y, 1e-5f) << tilt;
    EXPECT_NEAR(list.light.fillDirection.z, want.z, 1e-5f) << tilt;
    // Always 30 degrees up from where the camera looks.
    EXPECT_NEAR(Vec3::Dot(list.light.fillDirection, cam.Forward()), std::cos(30.0f * 3.14159265f / 180.0f), 1e-4f) << tilt;
    EXPECT_FLOAT_EQ(list.light.fillIntensity, 0.25f);
    // The sign of y is settled only with a level camera, where it is sin 30 = 0.5. Tilted 60
    // degrees down, the same fill travels 30 degrees below the horizon and y is -0.5.
    if (tilt == 0.0f) {
      EXPECT_GT(list.light.fillDirection.y, 0.4f) << "a negative pitch travels up";
    }
  }
}

TEST_F(DrawListFixture, UiComesInDrawOrderWithScreenRectsAndFields) {
  Image& panel = Widget<Image>(*canvas, "panel", {0, 0}, {400, 200});
  panel.cornerRadius = 30;
  panel.color = Color{0.2f, 0.4f, 0.6f, 0.8f};
  Image& icon = Widget<Image>(panel.GetNode(), "icon", {-100, 0}, {80, 80});
  icon.sprite = "coin";
  icon.shape = ImageShape::Circle;
  Text& label = Widget<Text>(panel.GetNode(), "label", {50, 0}, {200, 100});
  label.text = "LEVEL 1";
  label.fontSize = 60;
  label.alignment = TextAlign::Left;

  DrawList list = BuildDrawList(e);
  // A parent comes before its children, and children in the order they were made: panel, icon,
  // label. The indices below rely on that, and so does painting the panel behind its contents.
  ASSERT_EQ(list.ui.size(), 3u);
  EXPECT_EQ(list.width, 540);
  EXPECT_EQ(list.height, 960);

  const UiDraw& p = list.ui[0];
  EXPECT_EQ(p.kind, UiDrawKind::Shape);
  EXPECT_EQ(p.source, &panel);
  EXPECT_FLOAT_EQ(p.rect.width, 200);
  EXPECT_FLOAT_EQ(p.rect.Center().x, 270);
  EXPECT_FLOAT_EQ(p.cornerRadius, 15);  // canvas units to pixels
  EXPECT_EQ(p.color, panel.color);

  const UiDraw& i = list.ui[1];
  // Naming a sprite is what makes this draw a Sprite where the panel is a Shape; the circle is
  // still passed along with it.
  EXPECT_EQ(i.kind, UiDrawKind::Sprite);
  EXPECT_EQ(i.sprite, "coin");
  EXPECT_EQ(i.shape, ImageShape::Circle);
  EXPECT_FLOAT_EQ(i.rect.Center().x, 270 - 50);

  const UiDraw& t = list.ui[2];
  EXPECT_EQ(t.kind, UiDrawKind::Text);
  EXPECT_EQ(t.text, "LEVEL 1");
  // Font sizes shrink with the canvas as lengths do: 60 units become 30 px.
  EXPECT_FLOAT_EQ(t.fontSize, 30);
  EXPECT_EQ(t.alignment, TextAlign::Left);
}

TEST_F(DrawListFixture, CanvasGroupsMultiplyAlphaAndInvisibleElementsAreLeftOut) {
  Node& group = canvas->CreateChild("group");
  group.AddComponent<RectTransform>().Stretch();
  group.AddComponent<CanvasGroup>().alpha = 0.5f;
  Node& inner = group.CreateChild("inner");
  inner.AddComponent<RectTransform>().Stretch();
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& faded = Widget<Image>(inner, "faded", {0, 0}, {100, 100});
  faded.color = Color{1, 1, 1, 0.8f};
  // This and the next three are each left out for another reason: zero alpha, an inactive node, a
  // text with nothing in it, and a width of 0.
  Widget<Image>(inner, "clear", {0, 0}, {100, 100}).color = Color{1, 1, 1, 0};
  Widget<Image>(inner, "hidden", {0, 0}, {100, 100}).GetNode().SetActive(false);
  Widget<Text>(inner, "empty text", {0, 0}, {100, 100});
  Widget<Image>(inner, "no size", {0, 0}, {0, 100});

  DrawList list = BuildDrawList(e);
  ASSERT_EQ(list.ui.size(), 1u);
  EXPECT_EQ(list.ui[0].source, &faded);
  // Both groups count, the outer and the inner: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(list.ui[0].color.a, 0.8f * 0.25f);
}

TEST_F(DrawListFixture, HigherSortingOrderCanvasDrawsLater) {
  Node& top = e.CreateNode("Top");
  top.AddComponent<Canvas>().sortingOrder = 5;
  // Made before the other image on purpose of the check: going by the order of the widgets would
  // put it first, so the sorting order has to decide.
  Image& over = Widget<Image>(top, "over", {0, 0}, {10, 10});
  Image& under = Widget<Image>(*canvas, "under", {0, 0}, {10, 10});
  DrawList list = BuildDrawList(e);
  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_EQ(list.ui[0].source, &under);
  EXPECT_EQ(list.ui[1].source, &over);
}

TEST_F(DrawListFixture, TurnedParentCarriesItsChildrenAroundItsPivot) {
  Image& arm = Widget<Image>(*canvas, "arm", {0, 0}, {100, 100});
  Image& hand = Widget<Image>(arm.GetNode(), "hand", {200, 0}, {40, 40});  // 100 px right of the pivot on screen
  arm.GetNode().SetLocalEulerAngles({0, 0, 90});
  hand.GetNode().SetLocalEulerAngles({0, 0, 10});

  DrawList list = BuildDrawList(e);
  ASSERT_EQ(list.ui.size(), 2u);
  // Rotations add up down the tree: 90 for the arm, then 90 + 10 = 100 for the hand.
  EXPECT_NEAR(list.ui[0].rotation, 90.0f, 1e-3f);
  EXPECT_NEAR(list.ui[0].rect.Center().x, 270.0f, 1e-3f);
  // Counter-clockwise by 90: right of the pivot becomes above it.
  EXPECT_NEAR(list.ui[1].rotation, 100.0f, 1e-3f);
  EXPECT_NEAR(list.ui[1].rect.Center().x, 270.0f, 1e-3f);
  EXPECT_NEAR(list.ui[1].rect.Center().y, 480.0f + 100.0f, 1e-3f);
  // The rect keeps the unturned size, 40 units or 20 px, and the turn travels separately in
  // rotation; it is not a box drawn around the turned shape.
  EXPECT_NEAR(list.ui[1].rect.width, 20.0f, 1e-3f);
}

TEST_F(DrawListFixture, ScaledButtonShrinksItsLabelToo) {
  Image& button = Widget<Image>(*canvas, "button", {0, 0}, {300, 100});
  Text& label = Widget<Text>(button.GetNode(), "label", {0, 0}, {300, 100});
  label.text = "GO";
  label.fontSize = 50;
  button.GetNode().SetLocalScale({0.9f, 0.9f, 1});  // a pressed button
  DrawList list = BuildDrawList(e);
  ASSERT_EQ(list.ui.size(), 2u);
  // Canvas scale and node scale multiply: 50 * 0.5 * 0.9 = 22.5 px.
  EXPECT_NEAR(list.ui[1].fontSize, 50 * 0.5f * 0.9f, 1e-4f);
  // The test sets no corner radius, so 24 is the Image default and has to follow if that default
  // changes: 24 * 0.5 * 0.9 = 10.8 px.
  EXPECT_NEAR(list.ui[0].cornerRadius, 24 * 0.5f * 0.9f, 1e-4f);
}

// A renderer that keeps the last picture relies on the fingerprint: a frame that changes
// nothing keeps it, and each kind of change on the screen moves it.
TEST_F(DrawListFixture, TheFingerprintMovesWithEveryChangeOnTheScreenAndOnlyThen) {
  MeshRenderer& model = MeshNode("model", Triangle());
  Text& label = Widget<Text>(*canvas, "label", {0, 0}, {200, 80});
  label.text = "CAT";
  Image& panel = Widget<Image>(*canvas, "panel", {0, 200}, {300, 100});
  FillLight& fill = e.CreateNode("fill").AddComponent<FillLight>();
  fill.intensity = 0.18f;
  const std::uint64_t still = DrawListFingerprint(BuildDrawList(e));
  // The list is built afresh here, so the fingerprint must depend on contents alone and not on
  // where a particular list lies in memory.
  EXPECT_EQ(DrawListFingerprint(BuildDrawList(e)), still) << "nothing changed";

  struct Change {
    const char* what;
    // undo has to restore the exact starting value, because every change is measured against the
    // same first fingerprint. A new entry with an inexact undo would also upset the entries after
    // it.
    std::function<void()> apply, undo;
  };
  std::shared_ptr<Mesh> mesh = model.GetNode().GetComponent<MeshFilter>()->mesh;
  const Change changes[] = {
      {"the model moves",
       [&] {
         // A hundredth of a unit is enough: a renderer that took so small a move for no change
         // would keep a stale picture.
         model.GetNode().SetLocalPosition({0, 0.01f, 0});
       },
       [&] {
         model.GetNode().SetLocalPosition({0, 0, 0});
       }},
      {"the model's colour",
       [&] {
         model.material.color = Color{0, 1, 0, 1};
       },
       [&] { model.material.color = Color::White(); }},
      {"the model drawn as a glow", [&] { model.material.glow = true; }, [&] { model.material.glow = false; }},
      {"the fill's strength", [&] { fill.intensity = 0.5f; }, [&] { fill.intensity = 0.18f; }},
      {"the text", [&] { label.text = "CAR"; }, [&] { label.text = "CAT"; }},
      {"a panel's colour",
       [&] {
         panel.color = Color{1, 0, 0, 0.5f};
       },
       [&] { panel.color = Color::White(); }},
      {"a panel hidden", [&] { panel.GetNode().SetActive(false); }, [&] { panel.GetNode().SetActive(true); }},
      {"the screen's size", [&] { e.GetInput().SetScreenSize(1080, 1920); }, [&] { e.GetInput().SetScreenSize(540, 960); }},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_NE(DrawListFingerprint(BuildDrawList(e)), still) << c.what;
    c.undo();
    // Coming back to the first value shows that the fingerprint holds no history, such as a count
    // of changes. It also proves the scene is clean for the next entry.
    EXPECT_EQ(DrawListFingerprint(BuildDrawList(e)), still) << c.what << ", undone";
  }
  // A crumple changes the vertices in place: only the mesh's version says so.
  mesh->vertices[0].x += 0.1f;
  // Nothing takes this change back, so it has to stay after the loop, whose entries all compare
  // with the untouched mesh.
  mesh->UploadMeshData();
  EXPECT_NE(DrawListFingerprint(BuildDrawList(e)), still) << "the mesh's data moved on";
}
