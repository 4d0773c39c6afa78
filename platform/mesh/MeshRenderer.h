// Draws the node's MeshFilter mesh with a material.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Mat4.h"
#include "platform/mesh/Material.h"

namespace qb {

class MeshRenderer : public Component {
 public:
  Material material;
  // A world-space transform laid over the node's for the picture only (the give of an
  // object under a blow): rays, colliders and the mesh never see it. None: drawn where
  // the node is.
  std::optional<Mat4> drawOver;
};

}  // namespace qb
