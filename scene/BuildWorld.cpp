// Builds the 3D side of the game scene: the camera on its rig, the sun, the fill light
// that rides with the camera, the backdrop plane whose material changes per level, and
// the pivot that turns the level object.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/FillLight.h"
#include "scene/SceneBuild.h"

namespace qb {

namespace {

// A square facing the camera (-z), drawn from both sides.
std::shared_ptr<Mesh> BackdropQuad(float size) {
  auto m = std::make_shared<Mesh>();
  const float h = size * 0.5f;
  m->vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
  m->RecalculateBounds();
  return m;
}

}  // namespace

void BuildWorld(SceneBuild& b) {
  const LevelWorld& w = b.content.levelTuning.world;

  Node& rig = b.world.CreateChild("ViewRig");
  Node& camera = rig.CreateChild("Camera");
  camera.SetLocalPosition(w.cameraPosition);
  // The camera faces the pivot's vertical from wherever it is placed, level with it.
  const Vec3 toPivot = w.pivotPosition - w.cameraPosition;
  if (toPivot.x * toPivot.x + toPivot.z * toPivot.z > 1e-8f)
    camera.SetLocalRotation(Quat::LookRotation({toPivot.x, 0.0f, toPivot.z}));
  auto& cam = camera.AddComponent<Camera>();
  cam.fieldOfView = w.cameraFieldOfView;
  b.refs.camera = &camera;

  Node& sun = b.world.CreateChild("Sun");
  sun.SetLocalEulerAngles(w.lightEuler);
  sun.AddComponent<DirectionalLight>();

  // The sun stays put while the view tilts under the object, so the fill goes with the
  // camera: from a little below and to the right of the eye, across from the sun, it
  // reaches the undersides a raised view shows without flattening the side the sun lights.
  Node& fill = camera.CreateChild("Fill");
  fill.SetLocalEulerAngles({-22.0f, -15.0f, 0.0f});
  fill.AddComponent<FillLight>();

  // The backdrop rides with the camera so that tilting the view never shows its edge;
  // its tuned place is where it stands for the untilted view.
  Node& backdrop = camera.CreateChild("Backdrop");
  backdrop.SetPosition(w.backdropPosition);
  backdrop.SetRotation(camera.Rotation());
  backdrop.AddComponent<MeshFilter>().mesh = BackdropQuad(w.backdropSize);
  auto& backdropRenderer = backdrop.AddComponent<MeshRenderer>();
  if (!b.content.levelTuning.backdrops.empty()) backdropRenderer.material = b.content.levelTuning.backdrops.front();
  b.refs.backdrop = &backdropRenderer;

  Node& pivot = b.world.CreateChild("ModelPivot");
  pivot.SetLocalPosition(w.pivotPosition);
  // The camera orbit circles the node with this tag: the place of every level object.
  pivot.SetTag("Cube");
  b.refs.pivot = &pivot;
}

}  // namespace qb
