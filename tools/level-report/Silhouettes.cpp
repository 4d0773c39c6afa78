#include "tools/level-report/Silhouettes.h"

#include "deformation/DeformBakeSO.h"
#include "deformation/DeformationControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/DrawList.h"

#ifdef QB_HAVE_DESKTOP
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/OffscreenRenderer.h"
#endif

namespace qb {

namespace {

// Small enough to be cheap, large enough that a strike's dent shows.
constexpr int WIDTH = 270, HEIGHT = 480;

// The frame's list with only the level object in it (and the backdrop, when asked),
// the object drawn as the intact model when asked.
DrawList ObjectOnly(Engine& engine, const DeformationControl& object, const MeshRenderer* backdrop, bool intact,
                    bool& found) {
  DrawList all = BuildDrawList(engine);
  DrawList list;
  list.width = WIDTH;
  list.height = HEIGHT;
  list.camera = all.camera;
  list.light = all.light;
  const MeshFilter* backdropMesh = backdrop ? backdrop->GetNode().GetComponent<MeshFilter>() : nullptr;
  found = false;
  for (const MeshDraw& d : all.meshes) {
    if (backdropMesh && d.mesh == backdropMesh->mesh) list.meshes.push_back(d);
    if (d.mesh.get() != object._Mesh.get()) continue;
    found = true;
    MeshDraw m = d;
    if (intact && object._DeformBake && object._DeformBake->_Mesh) {
      m.mesh = object._DeformBake->_Mesh;
      m.meshVersion = 0;
    }
    list.meshes.push_back(m);
  }
  return list;
}

}  // namespace

Silhouettes::~Silhouettes() = default;

#ifdef QB_HAVE_DESKTOP

std::unique_ptr<Silhouettes> Silhouettes::Create(const std::string& contentDir, std::string& error) {
  std::unique_ptr<Silhouettes> s(new Silhouettes());
  s->_renderer = OffscreenRenderer::Create(WIDTH, HEIGHT, contentDir, error);
  if (!s->_renderer) return nullptr;
  return s;
}

std::vector<unsigned char> Silhouettes::Mask(Engine& engine, const DeformationControl& object, bool intact) {
  bool found = false;
  DrawList list = ObjectOnly(engine, object, nullptr, intact, found);
  if (!found) return {};
  Material white;
  white.name = "silhouette";
  white.unlit = true;
  for (MeshDraw& d : list.meshes) d.material = &white;
  list.camera.clearColor = Color(0, 0, 0, 1);

  _renderer->Gl().Draw(list, engine.Log());
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!_renderer->Gl().ReadPixels(rgba, w, h)) return {};
  std::vector<unsigned char> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = rgba[i * 4] > 127 ? 1 : 0;
  return mask;
}

double Silhouettes::Overlap(Engine& engine, const DeformationControl& object) {
  std::vector<unsigned char> shown = Mask(engine, object, false);
  std::vector<unsigned char> intact = Mask(engine, object, true);
  if (shown.empty() || shown.size() != intact.size()) return -1.0;
  std::size_t both = 0, either = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    both += shown[i] & intact[i];
    either += shown[i] | intact[i];
  }
  return either ? static_cast<double>(both) / static_cast<double>(either) : -1.0;
}

bool Silhouettes::SavePicture(Engine& engine, const DeformationControl& object, const MeshRenderer* backdrop, bool intact,
                              const std::string& path, std::string& error) {
  bool found = false;
  DrawList list = ObjectOnly(engine, object, backdrop, intact, found);
  if (!found) {
    error = "the level object is not drawn";
    return false;
  }

  _renderer->Gl().Draw(list, engine.Log());
  const char* why = nullptr;
  if (!_renderer->SaveScreenshot(path.c_str(), &why)) {
    error = why ? why : "cannot write " + path;
    return false;
  }
  return true;
}

#else

std::unique_ptr<Silhouettes> Silhouettes::Create(const std::string&, std::string& error) {
  error = "this build has no renderer (it was built without SDL2)";
  return nullptr;
}
std::vector<unsigned char> Silhouettes::Mask(Engine&, const DeformationControl&, bool) { return {}; }
double Silhouettes::Overlap(Engine&, const DeformationControl&) { return -1.0; }
bool Silhouettes::SavePicture(Engine&, const DeformationControl&, const MeshRenderer*, bool, const std::string&, std::string& error) {
  error = "this build has no renderer";
  return false;
}

#endif

}  // namespace qb
