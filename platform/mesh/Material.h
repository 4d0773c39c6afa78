// How a surface looks: a colour, an optional texture name the renderer knows, and a
// second colour for a vertical gradient (backdrops). Plain data, shared by value.
#pragma once

#include <string>

#include "platform/math/Vec4.h"

namespace qb {

struct Material {
  std::string name;
  Color color = Color::White();
  Color gradientTop = Color::White();  // used when gradient is set
  bool gradient = false;
  bool useVertexColors = false;  // multiply by the mesh's vertex colours
  bool unlit = false;
  // Drawn as a glow (see platform/render/Glow.h): facing the camera, added to what is
  // behind it, brightest in the middle and gone at the edge of the square it is drawn on.
  bool glow = false;
  std::string texture;  // empty: none
};

}  // namespace qb
