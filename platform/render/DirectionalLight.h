// The sun of the 3D scene: light travels along the node's +z. The ambient colours
// light what the sun misses (sky from above, ground from below; the ground is a pale
// one, as the backdrops are pale at the bottom), so no side of the level's object ever
// goes black. Without one, the renderer uses these defaults shining down and away from
// the camera.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec4.h"

namespace qb {

class Engine;

class DirectionalLight : public Component {
 public:
  Color color = Color::Rgb8(255, 248, 235);
  float intensity = 1.0f;
  Color skyAmbient = Color::Rgb8(150, 165, 195);
  Color groundAmbient = Color::Rgb8(215, 205, 200);

  static DirectionalLight* Main(Engine& engine);
};

}  // namespace qb
