// PNG decoding through stb_image (its implementation is compiled once, in the render
// library).
#include "tools/bake/MaskImageReader.h"

#include <stb_image.h>

namespace qb::bake {

MaskRead ReadMaskImage(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    return Fail(std::string("cannot read the mask image (") + (why ? why : "unknown reason") + ")");
  }
  Texture2D texture;
  texture.width = w;
  texture.height = h;
  texture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // stb hands the top row first; the texture keeps the bottom row first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p =
          pixels + (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      texture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          Color::Rgb8(p[0], p[1], p[2], p[3]);
    }
  stbi_image_free(pixels);
  return texture;
}

}  // namespace qb::bake
