// The colour of a diffuse texture at a uv, for baking a textured material into vertex
// colours. A vertex is far coarser than a texel, so the image is first shrunk by box
// averaging: a vertex then takes the colour of its neighbourhood, not of one stray
// pixel of print or grain.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec4.h"

namespace qb::import {

class TextureColors {
 public:
  // On failure, why the image could not be read.
  Result<void> Load(const std::string& path, int maxSide = 64);
  // Bilinear, wrapping: uvs outside [0, 1] repeat the image as a renderer would. v = 0 is
  // the bottom row, as OBJ has it.
  Color At(Vec2 uv) const;

  // The same from pixels already in memory (rows top first, RGB 8-bit), for tests.
  void Assign(int width, int height, const std::vector<unsigned char>& rgb, int maxSide = 64);

  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  Color Texel(int x, int y) const;
  int _width = 0, _height = 0;
  std::vector<Color> _texels;  // rows top first
};

}  // namespace qb::import
