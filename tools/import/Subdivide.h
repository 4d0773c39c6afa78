// Splits every triangle of an imported model into four at its edge midpoints. A
// low-poly model keeps its shape but gains the vertices the crumple needs to look like
// dents rather than a few flipped facets, and the brush to restore a round patch.
#pragma once

#include "tools/import/ImportModel.h"

namespace qb::import {

// One split. Both sides of a seam (vertices at equal positions) get bit-equal
// midpoints, so the new vertices weld exactly as the old ones did.
ImportedMesh Subdivided(const ImportedMesh& mesh);

}  // namespace qb::import
