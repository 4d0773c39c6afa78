// A small picture of a mesh drawn on the CPU: turned by a rotation, seen straight along
// +z, fitted into a square with a margin, each triangle flat-lit by a light from the
// upper left and filled with the mesh's paint (or one colour), with a depth buffer and
// 2 x 2 samples a pixel. For the icons a screen shows of a model (the level map's
// pictures), where a render pass of its own would cost more than the picture.
#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec4.h"
#include "platform/ui/Graphic.h"

namespace qb {

class Mesh;

// A size x size picture (size 8 to 512); transparent where the mesh does not cover it.
SpritePixels DrawMeshPicture(const Mesh& mesh, const Quat& rotation, Color color, int size);

}  // namespace qb
