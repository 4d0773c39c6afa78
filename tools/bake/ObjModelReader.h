// Reads a Wavefront OBJ model into a mesh of the game's space. OBJ is right-handed with
// counter-clockwise front faces; the game is left-handed, so x is mirrored and every
// triangle's winding reversed, which keeps faces facing out. Each distinct
// (position, uv, normal) corner becomes one vertex, so seams and hard edges come out as
// split vertices at exactly equal positions, as the welded-vertex bake expects.
#pragma once

#include <string>

#include "platform/mesh/Mesh.h"

namespace qb::bake {

struct ObjRead {
  bool ok = false;
  std::string error;  // what is wrong, without the file name
  Mesh mesh;
  int unusedPositions = 0;  // "v" lines no face uses; left out of the mesh
};

ObjRead ReadObjModel(const std::string& path);

}  // namespace qb::bake
