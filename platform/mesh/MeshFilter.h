// The mesh slot of a node: which mesh the node's renderer draws and its collider uses.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/mesh/Mesh.h"

namespace qb {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace qb
