// Draws the node's MeshFilter mesh with a material.
#pragma once

#include "platform/core/Component.h"
#include "platform/mesh/Material.h"

namespace qb {

class MeshRenderer : public Component {
 public:
  Material material;
};

}  // namespace qb
