// The order of a model's triangles and vertices for the bake asset's codecs. The codecs
// store each value as a difference from the one before it, so a mesh whose neighbours
// sit side by side in the arrays takes half the file of one in the order a modeller
// left it: the triangles go in a strip-like order (each one mostly beside the last),
// then the vertices in the order the triangles first use them.
#pragma once

#include "platform/mesh/Mesh.h"

namespace qb::bake {

// Reorders the triangles and renumbers the vertices; every vertex array moves with its
// vertex. The triangles keep their corners and winding, the mesh its shape. Vertices
// no triangle uses keep their order after the used ones.
void OrderForLocality(Mesh& mesh);

}  // namespace qb::bake
