// The fill of the 3D scene: a soft second light that rides with the camera, so whatever
// side of the level's object the view is turned to catches some light while the sun
// still models its shape. Light travels along the node's +z: put it on the camera,
// turned a little off the line of sight and away from the sun, so the fill falls
// across the object instead of washing it flat. Without one, the renderer fills along
// the main camera's line of sight with these defaults.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec4.h"

namespace qb {

class Engine;

class FillLight : public Component {
 public:
  Color color = Color::Rgb8(225, 232, 255);
  float intensity = 0.18f;

  static FillLight* Main(Engine& engine);
};

}  // namespace qb
