// The crumple's displacement rule: along the shared normal, or towards an ellipsoid
// around the model. Stored as the authored int, so a value outside the list can reach
// the crumple, which refuses it.
#pragma once

namespace qb {

enum class DeformType : int {
  Normals = 0,
  LinearSphere = 1,
};

}  // namespace qb
