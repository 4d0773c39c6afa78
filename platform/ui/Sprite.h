// A picture as the UI toolkit knows it: a sprite name the renderer knows (empty for the
// plain shape of the image) and the tint it is drawn with. Game components keep their
// authored pictures as values of this kind and put them on an Image when they change face.
#pragma once

#include <string>

#include "platform/math/Vec4.h"
#include "platform/ui/Graphic.h"

namespace qb {

struct Sprite {
  std::string name;
  Color color = Color::White();

  void ShowOn(Image& image) const {
    image.sprite = name;
    image.color = color;
  }
};

}  // namespace qb
