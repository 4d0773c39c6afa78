// The checks a bake asset must pass before the game builds on it: the mesh is a usable
// triangle mesh, the groups are exactly the welded groups of its positions in the
// stored order, the mask fits, and the crumple's walk can reach every vertex. Shared by
// the bake tool (before it writes) and the asset loader (before the game starts).
#pragma once

#include <string>
#include <vector>

#include "deformation/IntArray.h"
#include "platform/core/Result.h"
#include "platform/mesh/Mesh.h"

namespace qb {

// Fails, when the data is not sound, with one sentence saying what is wrong and where.
Result<void> CheckBakeData(const Mesh& mesh, const std::vector<IntArray>& groups, const std::vector<float>& mask);
// The mesh part alone (vertex arrays, finite positions, triangles), for the bake tool
// before it groups.
Result<void> CheckBakeMesh(const Mesh& mesh);
// How many welded groups the mesh's positions make (exactly equal positions, +0 = -0).
std::size_t CountDistinctPositions(const Mesh& mesh);

}  // namespace qb
