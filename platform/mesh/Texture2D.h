// A texture whose pixels the program can read: RGBA colours in row order, the bottom row
// first, so pixel (x, y) is entry x + y * width with y growing upwards as uv v does.
#pragma once

#include <vector>

#include "platform/math/Vec4.h"

namespace qb {

struct Texture2D {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;

  bool Valid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  const Color& GetPixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
  }
};

}  // namespace qb
