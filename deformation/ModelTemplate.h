// Level models as object templates: a bake asset and the model's deformation tuning make
// the node the level controller instantiates (mesh slot, renderer, collider and
// deformable object), and the intact copy that the reveal shows.
#pragma once

#include <memory>
#include <string>

#include "deformation/DeformBakeSO.h"
#include "deformation/DeformTuning.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/mesh/Material.h"

namespace qb {

// The deformable level object. Each instantiation takes its own mesh copy when its
// DeformationControl starts; the asset is shared read-only.
ObjectTemplate MakeModelTemplate(const std::string& name, std::shared_ptr<const DeformBakeSO> bake, const DeformTuning& tuning,
                                 const Material& material = {});
// The intact model: mesh slot and renderer with a fresh copy of the source mesh.
ObjectTemplate MakeIntactModelTemplate(const std::string& name, std::shared_ptr<const DeformBakeSO> bake,
                                       const Material& material = {});

}  // namespace qb
