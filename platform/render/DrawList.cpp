/*
 * Flattens the live scene into one frame description and hashes that description. BuildDrawList
 * gathers the camera and lights first, then the meshes, then the UI graphics in draw order. Each
 * graphic with a RectTransform goes through PlaceElement, which folds the turns and scales above
 * it into one rect, one angle and one factor; a particle system then becomes one shape per visible
 * particle. DrawListFingerprint reads the finished list, so a new field that changes the picture
 * has to be added there too.
 */
#include "platform/render/DrawList.h"

#include <type_traits>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/math/MathF.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/FillLight.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace qb {

namespace {

// Turn of a UI node about the screen's normal, in (-180, 180].
float LocalZDegrees(const Node& n) {
  // The exact 0 matters: PlaceElement skips a node whose turn equals 0, so unturned nodes add no
  // rounding error to the centre.
  if (n.LocalRotation() == Quat::Identity()) return 0.0f;
  float z = n.LocalEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

// Counter-clockwise with y up: (10, 0) about (0, 0) by 90 degrees lands on (0, 10).
Vec2 RotateAbout(Vec2 p, Vec2 pivot, float degrees) {
  float a = degrees * DEG2RAD, c = std::cos(a), s = std::sin(a);
  Vec2 d = p - pivot;
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// Where a UI element ends up once it and its ancestors have turned: its rect moved so
// its centre sits where the turns put it, the total turn, and its scale relative to the
// canvas (for font sizes and corner radii).
struct Placed {
  Rect rect;
  float rotation = 0.0f;
  float scale = 1.0f;
};

// Walks from the element outwards and stops at the first node without a RectTransform. The order
// matters: each node's turn is applied about its own pivot before the turns of the nodes above it,
// and the moved centre carries the result on to the next step.
Placed PlaceElement(const RectTransform& rt) {
  Placed out;
  out.rect = rt.ScreenRect();
  Vec2 centre = out.rect.Center();
  for (const Node* n = &rt.GetNode(); n; n = n->Parent()) {
    const auto* nodeRect = n->GetComponent<RectTransform>();
    if (!nodeRect) break;
    // Done before the zero-turn test below, since an unturned node still scales its contents. Only
    // y counts, and its absolute value keeps a mirrored node from giving a negative font size or
    // radius.
    out.scale *= std::fabs(n->LocalScale().y);
    float turn = LocalZDegrees(*n);
    if (turn == 0.0f) continue;
    Rect r = nodeRect->ScreenRect();
    Vec2 pivot{r.x + r.width * nodeRect->pivot.x, r.y + r.height * nodeRect->pivot.y};
    centre = RotateAbout(centre, pivot, turn);
    out.rotation += turn;
  }
  // Only the corner moves; the size stays as ScreenRect gave it.
  out.rect.x = centre.x - out.rect.width * 0.5f;
  out.rect.y = centre.y - out.rect.height * 0.5f;
  return out;
}

float CanvasScale(const Graphic& g) {
  const auto* canvas = g.GetNode().GetComponentInParent<Canvas>();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

Color WithAlpha(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// Particle positions are offsets from the emitter's centre: k scales them to pixels, then they
// turn with the emitter. The emitter's colour multiplies each particle's own.
void AddParticles(const ParticleSystem& ps, const Placed& at, float canvasScale, float alpha, std::vector<UiDraw>& out) {
  Vec2 centre = at.rect.Center();
  float k = canvasScale * at.scale;
  for (const ParticleSystem::Particle& p : ps.Particles()) {
    // Confetti fades out over the last third of its life.
    float left = p.lifetime > 0.0f ? (p.lifetime - p.age) / p.lifetime : 0.0f;
    // With a lifetime of 3 and an age of 2.5, left is 1/6 and fade is 0.5; for the first two
    // thirds of the life the clamp holds fade at 1.
    float fade = Clamp01(left * 3.0f);
    Color c{p.color.r * ps.color.r, p.color.g * ps.color.g, p.color.b * ps.color.b, p.color.a * ps.color.a * alpha * fade};
    if (c.a <= 0.0f) continue;
    Vec2 pos = RotateAbout(centre + p.position * k, centre, at.rotation);
    float size = p.size * k;
    UiDraw d;
    d.kind = UiDrawKind::Shape;
    // A round particle fills a square box; the others are 0.6 as tall as wide, so starting 0.3 of
    // the size below pos keeps them centred on it.
    d.rect = {pos.x - size * 0.5f, pos.y - size * (p.round ? 0.5f : 0.3f), size, p.round ? size : size * 0.6f};
    d.rotation = p.rotation + at.rotation;
    d.color = c;
    d.shape = p.round ? ImageShape::Circle : ImageShape::Rounded;
    d.cornerRadius = size * 0.12f;
    d.source = &ps;
    out.push_back(d);
  }
}

}  // namespace

// The list keeps raw pointers to materials and graphics, so it must be used before the scene
// destroys them; meshes are shared and stay alive on their own.
DrawList BuildDrawList(Engine& engine) {
  DrawList list;
  const Input& in = engine.GetInput();
  list.width = in.ScreenWidth();
  list.height = in.ScreenHeight();
  // A screen of zero height gets aspect 1 instead of a division by zero.
  float aspect = list.height > 0 ? static_cast<float>(list.width) / static_cast<float>(list.height) : 1.0f;

  if (Camera* cam = Camera::Main(engine)) {
    list.camera.present = true;
    list.camera.view = cam->ViewMatrix();
    list.camera.projection = cam->ProjectionMatrix(aspect);
    list.camera.position = cam->GetNode().Position();
    list.camera.clearColor = cam->clearColor;
    // The fallback fill direction. It has to be set before the FillLight block, which overwrites
    // it when such a light exists.
    list.light.fillDirection = cam->GetNode().Forward().Normalized();
  }
  if (DirectionalLight* sun = DirectionalLight::Main(engine)) {
    list.light.direction = sun->GetNode().Forward().Normalized();
    list.light.color = sun->color;
    list.light.intensity = sun->intensity;
    list.light.skyAmbient = sun->skyAmbient;
    list.light.groundAmbient = sun->groundAmbient;
  }
  if (FillLight* fill = FillLight::Main(engine)) {
    list.light.fillDirection = fill->GetNode().Forward().Normalized();
    list.light.fillColor = fill->color;
    list.light.fillIntensity = fill->intensity;
  }

  for (MeshRenderer* mr : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->Enabled() || !mr->GetNode().IsLive()) continue;
    auto* filter = mr->GetNode().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->triangles.empty()) continue;
    MeshDraw d;
    d.world = mr->drawOver ? *mr->drawOver * mr->GetNode().LocalToWorldMatrix() : mr->GetNode().LocalToWorldMatrix();
    d.mesh = filter->mesh;
    d.meshVersion = filter->mesh->Version();
    d.material = &mr->material;
    list.meshes.push_back(d);
  }

  for (Graphic* g : EventSystem::DrawOrder(engine)) {
    const auto* rt = g->GetNode().GetComponent<RectTransform>();
    if (!rt) continue;
    float alpha = g->EffectiveAlpha();
    Placed at = PlaceElement(*rt);
    float k = CanvasScale(*g);
    // Handled before the size and colour tests below, because particles bring their own rects and
    // alpha test: an emitter whose rect has zero size can still add shapes.
    if (auto* ps = dynamic_cast<ParticleSystem*>(g)) {
      AddParticles(*ps, at, k, alpha, list.ui);
      continue;
    }
    UiDraw d;
    d.rect = at.rect;
    d.rotation = at.rotation;
    d.color = WithAlpha(g->color, alpha);
    d.source = g;
    if (d.color.a <= 0.0f || d.rect.width <= 0.0f || d.rect.height <= 0.0f) continue;
    if (auto* image = dynamic_cast<Image*>(g)) {
      d.kind = image->sprite.empty() ? UiDrawKind::Shape : UiDrawKind::Sprite;
      d.sprite = image->sprite;
      d.shape = image->shape;
      d.cornerRadius = image->shape == ImageShape::Rounded ? image->cornerRadius * k * at.scale : 0.0f;
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      if (text->text.empty()) continue;
      d.kind = UiDrawKind::Text;
      d.text = text->text;
      d.fontSize = text->fontSize * k * at.scale;
      d.alignment = text->alignment;
    } else {
      // A graphic that is neither image, text nor particle system adds nothing to the list.
      continue;
    }
    list.ui.push_back(d);
  }
  return list;
}

namespace {

// FNV-1a over the values' bytes: fast, and a frame that changes nothing hashes the same.
class Fingerprint {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) _hash = (_hash ^ p[i]) * 0x100000001b3ull;
  }
  template <typename T>
  void Value(const T& v) {
    // Raw bytes are hashed, padding included, so a struct with gaps between its fields should be
    // fed in field by field. The assert rejects types such as std::string.
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" feeds in
    // different bytes from "a" then "bc".
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  void Paint(const Color& c) { Value(c); }
  std::uint64_t Hash() const { return _hash; }

 private:
  std::uint64_t _hash = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t DrawListFingerprint(const DrawList& list) {
  Fingerprint f;
  f.Value(list.width);
  f.Value(list.height);
  f.Value(list.camera.present);
  f.Value(list.camera.view);
  f.Value(list.camera.projection);
  f.Value(list.camera.position);
  f.Paint(list.camera.clearColor);
  f.Value(list.light.direction);
  f.Paint(list.light.color);
  f.Value(list.light.intensity);
  f.Paint(list.light.skyAmbient);
  f.Paint(list.light.groundAmbient);
  f.Value(list.light.fillDirection);
  f.Paint(list.light.fillColor);
  f.Value(list.light.fillIntensity);
  f.Value(list.meshes.size());
  for (const MeshDraw& m : list.meshes) {
    f.Value(m.world);
    f.Value(reinterpret_cast<std::uintptr_t>(m.mesh.get()));  // the mesh by identity; its version says what changed
    f.Value(m.meshVersion);
    f.Value(m.material != nullptr);
    if (m.material) {
      f.Paint(m.material->color);
      f.Paint(m.material->gradientTop);
      f.Value(m.material->gradient);
      f.Value(m.material->useVertexColors);
      f.Value(m.material->unlit);
      f.Value(m.material->glow);
      f.Text(m.material->texture);
    }
  }
  f.Value(list.ui.size());
  // Every field of UiDraw goes in except source, so swapping an element for one that draws the
  // same leaves the hash unchanged.
  for (const UiDraw& u : list.ui) {
    f.Value(u.kind);
    f.Value(u.rect);
    f.Value(u.rotation);
    f.Paint(u.color);
    f.Text(u.sprite);
    f.Value(u.shape);
    f.Value(u.cornerRadius);
    f.Text(u.text);
    f.Value(u.fontSize);
    f.Value(u.alignment);
  }
  return f.Hash();
}

// The linear search in names keeps first-seen order without a second container; its cost grows
// with images times distinct names.
std::vector<std::string> SpritesInScene(const Engine& engine) {
  std::vector<std::string> names;
  std::vector<Image*> images;
  for (Node* root : engine.Roots()) {
    images.clear();
    root->GetComponentsInChildren<Image>(images, true);
    // A picture the game makes itself is ready once it has its pixels: nothing to load.
    for (const Image* image : images)
      if (!image->sprite.empty() && !image->pixels && std::find(names.begin(), names.end(), image->sprite) == names.end())
        names.push_back(image->sprite);
  }
  return names;
}

}  // namespace qb
