/*
 * Draws the level object from one remembered camera and turns the images into overlap figures or
 * pictures. KeepView must succeed first: it stores the camera, light, backdrop and object pose
 * that Frame later combines with the object's current mesh. Mask renders that as white on black
 * for Overlap, while SavePicture and Square draw it with its backdrop. KeepSquare is optional and
 * changes only the projection that Square uses. Without the desktop backend Create fails and the
 * drawing methods are stubs.
 */
#include "tools/level-report/Silhouettes.h"

#include <algorithm>
#include <cmath>

#include "deformation/DeformBakeSO.h"
#include "deformation/DeformationControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/DrawList.h"

#ifdef QB_HAVE_DESKTOP
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/OffscreenRenderer.h"
#endif

namespace qb {

namespace {

// The portrait play screen's free band, in screen heights from the top: below the top
// bar (200 of 1920 reference pixels) and above the answer row (its top 624 from the
// bottom).
constexpr double BAND_TOP = 200.0 / 1920.0, BAND_BOTTOM = 1.0 - 624.0 / 1920.0;

// Matches by mesh identity, not by content, and a null mesh finds nothing. The result points into
// the list, so it is valid only while that list lives unchanged.
const MeshDraw* FindDraw(const DrawList& list, const std::shared_ptr<const Mesh>& mesh) {
  for (const MeshDraw& d : list.meshes)
    if (mesh && d.mesh == mesh) return &d;
  return nullptr;
}

Vec3 Translation(const Mat4& m) { return {m.At(0, 3), m.At(1, 3), m.At(2, 3)}; }

}  // namespace

// Defined here because the header only declares DrawList, and its unique_ptr needs the full type
// to delete it.
Silhouettes::Silhouettes() = default;
Silhouettes::~Silhouettes() = default;

bool Silhouettes::KeepView(Engine& engine, const DeformationControl& object, const MeshRenderer* backdrop) {
  DrawList all = BuildDrawList(engine);
  const MeshDraw* o = FindDraw(all, object._Mesh);
  // Returns before anything is stored, so a failed call leaves an earlier view as it was.
  if (!o) return false;
  _view = std::make_unique<DrawList>();
  _view->width = _width;
  _view->height = _height;
  _view->camera = all.camera;
  _view->light = all.light;
  const MeshFilter* b = backdrop ? backdrop->GetNode().GetComponent<MeshFilter>() : nullptr;
  // The copied draw still points to its material, so the backdrop's material must outlive the kept
  // view. With no backdrop found, pictures show the object alone.
  if (b)
    if (const MeshDraw* d = FindDraw(all, b->mesh)) _view->meshes.push_back(*d);
  _at = Translation(o->world);
  _pose = o->world;
  // Until KeepSquare runs, Square shows the screen's own projection.
  _square = all.camera.projection;
  return true;
}

Mat4 Silhouettes::Turned(float turn) const {
  // Read from the right: place the object, bring its position to the origin, turn, and move it
  // back. Without the two moves it would circle the world's origin instead of turning on the spot.
  return Mat4::Translate(_at) * Mat4::Rotate(Quat::Euler(0.0f, turn, 0.0f)) * Mat4::Translate(_at * -1.0f) * _pose;
}

// In tangents of the view (x / z right, y / z up), what the kept view's screen shows, and
// the square about the object's height that Square's pictures show.
void Silhouettes::KeepSquare(const DeformationControl& object, const std::vector<float>& turns) {
  if (!_view) return;
  const Mat4& p = _view->camera.projection;
  // Both scales are divided by below; if either is not positive, the square stays as it was.
  if (!(p.At(0, 0) > 0.0f) || !(p.At(1, 1) > 0.0f)) return;
  // A projection scale of 2 means the screen reaches 0.5 to either side of its centre. The shift
  // terms move that centre: a vertical scale of 1 with a shift of 0.25 puts it at -0.25.
  const float halfWidth = 1.0f / p.At(0, 0), halfHeight = 1.0f / p.At(1, 1);
  const float centreX = -p.At(0, 2) * halfWidth, screenCentreY = -p.At(1, 2) * halfHeight;
  // Starting with low above high marks that no vertex has been seen, in which case the square
  // falls back to the screen's width and centre.
  float low = 1e9f, high = -1e9f;
  std::vector<const Mesh*> shapes;
  if (object._Mesh) shapes.push_back(object._Mesh.get());
  if (object._DeformBake && object._DeformBake->_Mesh) shapes.push_back(object._DeformBake->_Mesh.get());
  for (float turn : turns) {
    const Mat4 toView = _view->camera.view * Turned(turn);
    for (const Mesh* mesh : shapes)
      for (const Vec3& v : mesh->vertices) {
        const Vec3 at = toView.MultiplyPoint3x4(v);
        // A point level with the eye or behind it has no usable tangent and would spoil the
        // extremes.
        if (at.z <= 0.0f) continue;
        low = std::min(low, at.y / at.z);
        high = std::max(high, at.y / at.z);
      }
  }
  float half = halfWidth, centreY = screenCentreY;
  if (low <= high) {
    // A little room above and below, as the screen leaves round an object it holds.
    half = std::clamp(0.54f * (high - low), halfWidth, std::max(halfWidth, halfHeight));
    // Keeps the square inside the screen. With half width 0.3, half height 0.5, screen centre 0
    // and an object from -0.2 to 0.5, half is 0.378; the object's middle, 0.15, is pulled down to
    // 0.122 so that the top edge lands on 0.5. The test also keeps the clamp's bounds in order
    // when the square is as tall as the screen or taller.
    centreY = half < halfHeight
                  ? std::clamp(0.5f * (low + high), screenCentreY - halfHeight + half, screenCentreY + halfHeight - half)
                  : screenCentreY;
  }
  // Only scale and shift are replaced, so depth works as in the kept view. Equal scales on both
  // axes are why the renderer should be square.
  _square = p;
  _square.At(0, 0) = 1.0f / half;
  _square.At(0, 2) = -centreX / half;
  _square.At(1, 1) = 1.0f / half;
  _square.At(1, 2) = -centreY / half;
}

// The kept view with the object's present shape drawn in the pose it had in that view,
// turned `turn` degrees more about its vertical. The pivot keeps turning during play, so
// the present pose would show a later picture from another side than the first one.
bool Silhouettes::Frame(Engine& engine, const DeformationControl& object, bool intact, float turn, bool backdrop, DrawList& out) {
  if (!_view) return false;
  DrawList all = BuildDrawList(engine);
  const MeshDraw* o = FindDraw(all, object._Mesh);
  if (!o) return false;
  // Works on a copy, so callers may change camera or materials without touching the kept view.
  out = *_view;
  if (!backdrop) out.meshes.clear();
  MeshDraw m = *o;
  m.world = Turned(turn);
  // Without a baked mesh the present shape stays. The version belonged to the shown mesh, so it is
  // reset along with the pointer.
  if (intact && object._DeformBake && object._DeformBake->_Mesh) {
    m.mesh = object._DeformBake->_Mesh;
    m.meshVersion = 0;
  }
  out.meshes.push_back(m);
  return true;
}

#ifdef QB_HAVE_DESKTOP

Result<std::unique_ptr<Silhouettes>> Silhouettes::Create(const std::string& contentDir, int width, int height) {
  Result<std::unique_ptr<OffscreenRenderer>> renderer = OffscreenRenderer::Create(width, height, contentDir);
  if (!renderer) return Fail(renderer.Error());
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<Silhouettes> s(new Silhouettes());
  s->_renderer = std::move(*renderer);
  s->_width = width;
  s->_height = height;
  return s;
}

// Gives one byte per pixel, 1 where the object is, or an empty vector when it cannot be drawn or
// read back.
std::vector<unsigned char> Silhouettes::Mask(Engine& engine, const DeformationControl& object, bool intact, float turn) {
  DrawList list;
  if (!Frame(engine, object, intact, turn, false, list)) return {};
  // The draws hold only a pointer to this material, so it must live until Draw has returned.
  Material white;
  white.name = "silhouette";
  white.unlit = true;
  for (MeshDraw& d : list.meshes) d.material = &white;
  list.camera.clearColor = Color(0, 0, 0, 1);
  // The renderer's one GL context stays current for the whole run.
  _renderer->Gl().Draw(list, engine.Log());
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!_renderer->Gl().ReadPixels(rgba, w, h)) return {};
  std::vector<unsigned char> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Red alone is enough on a white and black image; a blended edge pixel counts from 128 up.
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = rgba[i * 4] > 127 ? 1 : 0;
  return mask;
}

double Silhouettes::Overlap(Engine& engine, const DeformationControl& object, int turns) {
  double sum = 0.0;
  int n = 0;
  for (int k = 0; k < turns; ++k) {
    // Four turns give 0, 22.5, 45 and 67.5 degrees; 90 itself is not drawn.
    const float turn = 90.0f * static_cast<float>(k) / static_cast<float>(turns);
    std::vector<unsigned char> shown = Mask(engine, object, false, turn);
    std::vector<unsigned char> intact = Mask(engine, object, true, turn);
    if (shown.empty() || shown.size() != intact.size()) continue;
    std::size_t both = 0, either = 0, area = 0, outside = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // Intersection over union: 900 shared pixels out of 1200 covered by either shape give 0.75.
      both += shown[i] & intact[i];
      either += shown[i] | intact[i];
      area += shown[i];
      const std::size_t rowIndex = i / static_cast<std::size_t>(_width);
      // Measured from the top. At 480 rows the free band runs from about row 50 to row 324.
      const double row = static_cast<double>(rowIndex) / _height;
      if (shown[i] && (row < BAND_TOP || row > BAND_BOTTOM)) ++outside;
    }
    // An empty pair would divide by zero, so it is left out of the mean; if no turn counts, the
    // result is -1.
    if (!either) continue;
    // Keeps the worst turn over all calls and is not reset by KeepView, so a figure for one level
    // needs a Silhouettes of its own.
    if (area) _outside = std::max(_outside, static_cast<double>(outside) / static_cast<double>(area));
    sum += static_cast<double>(both) / static_cast<double>(either);
    ++n;
  }
  return n ? sum / n : -1.0;
}

Result<void> Silhouettes::SavePicture(Engine& engine, const DeformationControl& object, bool intact, const std::string& path) {
  DrawList list;
  if (!Frame(engine, object, intact, 0.0f, true, list)) return Fail("the level object is not drawn");
  _renderer->Gl().Draw(list, engine.Log());
  return _renderer->SaveScreenshot(path);
}

Result<Picture> Silhouettes::Square(Engine& engine, const DeformationControl& object, bool intact, float turn) {
  DrawList list;
  if (!Frame(engine, object, intact, turn, true, list)) return Fail("the level object is not drawn");
  // Changed on the copied list only, so masks and saved pictures keep the screen's framing.
  list.camera.projection = _square;
  _renderer->Gl().Draw(list, engine.Log());
  Picture out;
  if (!_renderer->Gl().ReadPixels(out.rgba, out.width, out.height)) return Fail("the frame cannot be read back");
  return out;
}

#else

// Since this always fails, no instance can be had in such a build; the stubs below let callers
// compile and link unchanged.
Result<std::unique_ptr<Silhouettes>> Silhouettes::Create(const std::string&, int, int) {
  return Fail("this build has no renderer (it was built without SDL2)");
}
std::vector<unsigned char> Silhouettes::Mask(Engine&, const DeformationControl&, bool, float) { return {}; }
double Silhouettes::Overlap(Engine&, const DeformationControl&, int) { return -1.0; }
Result<void> Silhouettes::SavePicture(Engine&, const DeformationControl&, bool, const std::string&) {
  return Fail("this build has no renderer");
}
Result<Picture> Silhouettes::Square(Engine&, const DeformationControl&, bool, float) {
  return Fail("this build has no renderer");
}

#endif

}  // namespace qb
