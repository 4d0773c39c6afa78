// Normals for a model that comes without them: smooth across gentle bends, split at
// creases. Smoothing everything would shade a box like a pillow; splitting everything
// would facet a ball. Each corner gets the normal of the group of faces around its
// position that bend less than the crease angle from the group's first face.
#pragma once

#include <vector>

#include "platform/math/Vec3.h"

namespace qb::import {

// `corners` holds three position indices per triangle (counter-clockwise front faces).
// Returns one unit normal per corner; corners of one group at one position get exactly
// the same normal, so they can share a vertex.
std::vector<Vec3> CreaseNormals(const std::vector<Vec3>& positions, const std::vector<int>& corners, float creaseDegrees);

}  // namespace qb::import
