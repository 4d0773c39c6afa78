// Builds level-model templates from bake assets and tuning.
#include "deformation/ModelTemplate.h"

#include "deformation/DeformationControl.h"
#include "platform/core/Node.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"

namespace qb {

namespace {
// Imported models carry their paint as vertex colours; generated shapes carry none.
bool HasColors(const std::shared_ptr<const DeformBakeSO>& bake) {
  // Colours are per vertex, so an array whose length differs from the vertex array counts as no
  // colours at all.
  return bake && bake->_Mesh && !bake->_Mesh->colors.empty() && bake->_Mesh->colors.size() == bake->_Mesh->vertices.size();
}
}  // namespace

ObjectTemplate MakeIntactModelTemplate(const std::string& name, std::shared_ptr<const DeformBakeSO> bake,
                                       const Material& material) {
  // The lambda holds its own name, material and share of the bake, so the template stays usable
  // after the caller's arguments are gone and the asset lives as long as the template does.
  return ObjectTemplate{name, [name, bake = std::move(bake), material](Node& root) {
                          root.SetName(name);
                          auto& filter = root.AddComponent<MeshFilter>();
                          if (bake) filter.mesh = bake->Mesh();
                          auto& renderer = root.AddComponent<MeshRenderer>();
                          renderer.material = material;
                          // Set after the material is assigned, because the assignment would
                          // overwrite the flag. Only the renderer's copy changes; the captured
                          // material stays as given.
                          renderer.material.useVertexColors = HasColors(bake);
                        }};
}

ObjectTemplate MakeModelTemplate(const std::string& name, std::shared_ptr<const DeformBakeSO> bake, const DeformTuning& tuning,
                                 const Material& material) {
  // Must come before the lambda below, whose capture moves the bake out of the parameter; built
  // later, the intact template would hold a null bake. A name of "Cup" gives "Cup (intact)".
  ObjectTemplate intact = MakeIntactModelTemplate(name + " (intact)", bake, material);
  return ObjectTemplate{name, [name, bake = std::move(bake), tuning, material, intact](Node& root) {
                          root.SetName(name);
                          // The mesh slot is left empty here, because the control takes its own
                          // mesh copy when it starts.
                          root.AddComponent<MeshFilter>();
                          auto& renderer = root.AddComponent<MeshRenderer>();
                          renderer.material = material;
                          renderer.material.useVertexColors = HasColors(bake);
                          auto& collider = root.AddComponent<MeshCollider>();
                          // A collider that keeps its authored shape keeps the intact model's.
                          if (!tuning.collideDeformed && bake) collider.SetSharedMesh(bake->_Mesh);
                          auto& d = root.AddComponent<DeformationControl>();
                          // This hands over a template, not a node, so building the deformable
                          // object creates no intact model yet.
                          d._originalMesh = intact;
                          // Authored ranges are stored as they are, not through the setters.
                          d._Deviance._Min = tuning.devianceMin;
                          d._Deviance._Max = tuning.devianceMax;
                          d._Deviance._AbsoluteMin = tuning.devianceAbsoluteMin;
                          d._Deviance._AbsoluteMax = tuning.devianceAbsoluteMax;
                          // The curve sorts the keys by time, so the tuning may list them in any
                          // order; an empty list gives a falloff of 0 everywhere.
                          d._Curve = FalloffCurve(tuning.falloff);
                          d._Roughness = tuning.roughness;
                          d._Type = tuning.type;
                          d._DeformBake = bake;
                          d._UseRandom = tuning.useRandom;
                          d._CollideDeformed = tuning.collideDeformed;
                          // TestDeform compares its strike interval with a timer that grows by
                          // 0.01 per qualifying frame, so an interval of 0 strikes on each such
                          // frame.
                          d._timeTickRate = tuning.timeTickRate;
                          d._brushSize = tuning.brushSize;
                          d._brushPower = tuning.brushPower;
                        }};
}

}  // namespace qb
