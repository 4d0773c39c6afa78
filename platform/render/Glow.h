// A small light seen as light: a soft round glow that always faces the camera, added to
// whatever is behind it and fading to nothing at its edge. The node's scale is the
// glow's radius; the renderer turns the square it is drawn on towards the camera.
#pragma once

#include <memory>

#include "platform/math/Vec4.h"

namespace qb {

class Mesh;
class Node;

// The square the glow is drawn on: corners at -1 and 1 in x and y.
std::shared_ptr<Mesh> GlowQuad();

// A child of `parent` named `name` that shines as a glow of `radius` world units.
Node& AddGlow(Node& parent, const char* name, float radius, Color color);

}  // namespace qb
