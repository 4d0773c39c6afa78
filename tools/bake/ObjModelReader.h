// Reads a Wavefront OBJ model into a mesh of the game's space. OBJ is right-handed with
// counter-clockwise front faces; the game is left-handed, so x is mirrored and every
// triangle's winding reversed, which keeps faces facing out. Each distinct
// (position, uv, normal) corner becomes one vertex, so seams and hard edges come out as
// split vertices at exactly equal positions, as the welded-vertex bake expects.
#pragma once

#include <string>

#include "platform/core/Result.h"
#include "platform/mesh/Mesh.h"

namespace qb::bake {

struct ObjModel {
  Mesh mesh;
  int unusedPositions = 0;  // "v" lines no face uses; left out of the mesh
};

// The model, or what is wrong with it, without the file name.
using ObjRead = Result<ObjModel>;

ObjRead ReadObjModel(const std::string& path);

}  // namespace qb::bake
