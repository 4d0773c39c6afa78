#include "tools/import/TextureColors.h"

#include <algorithm>
#include <cmath>

// The game's own copy of stb_image reads PNG only; downloaded models come with JPEG
// textures. This copy is private to the tool (static functions), so the two never meet.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qb::import {

Result<void> TextureColors::Load(const std::string& path, int maxSide) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    return Fail(std::string("cannot read the image (") + (why ? why : "unknown reason") + ")");
  }
  std::vector<unsigned char> rgb(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  stbi_image_free(pixels);
  Assign(w, h, rgb, maxSide);
  return {};
}

void TextureColors::Assign(int width, int height, const std::vector<unsigned char>& rgb, int maxSide) {
  maxSide = std::max(1, maxSide);
  // Whole source pixels per texel, so every source pixel counts exactly once.
  const int step = std::max(1, (std::max(width, height) + maxSide - 1) / maxSide);
  _width = std::max(1, width / step);
  _height = std::max(1, height / step);
  _texels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), Color(0, 0, 0, 1));
  for (int ty = 0; ty < _height; ++ty)
    for (int tx = 0; tx < _width; ++tx) {
      double r = 0, g = 0, b = 0;
      int count = 0;
      for (int y = ty * step; y < std::min(height, (ty + 1) * step); ++y)
        for (int x = tx * step; x < std::min(width, (tx + 1) * step); ++x) {
          const std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
          r += rgb[p];
          g += rgb[p + 1];
          b += rgb[p + 2];
          ++count;
        }
      if (count > 0)
        _texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(tx)] =
            Color(static_cast<float>(r / count / 255.0), static_cast<float>(g / count / 255.0),
                  static_cast<float>(b / count / 255.0), 1);
    }
}

Color TextureColors::Texel(int x, int y) const {
  x = ((x % _width) + _width) % _width;
  y = ((y % _height) + _height) % _height;
  return _texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
}

Color TextureColors::At(Vec2 uv) const {
  if (_texels.empty()) return Color::White();
  // Texel centres sit at half steps; row 0 is the top of the image, v = 1.
  const double fx = static_cast<double>(uv.x) * _width - 0.5;
  const double fy = (1.0 - static_cast<double>(uv.y)) * _height - 0.5;
  if (!std::isfinite(fx) || !std::isfinite(fy)) return Texel(0, 0);
  const double x0 = std::floor(fx), y0 = std::floor(fy);
  const float ax = static_cast<float>(fx - x0), ay = static_cast<float>(fy - y0);
  // Wrap before converting, so a huge uv cannot overflow the int.
  const int ix = static_cast<int>(std::fmod(x0, static_cast<double>(_width)));
  const int iy = static_cast<int>(std::fmod(y0, static_cast<double>(_height)));
  Color top = Color::Lerp(Texel(ix, iy), Texel(ix + 1, iy), ax);
  Color bottom = Color::Lerp(Texel(ix, iy + 1), Texel(ix + 1, iy + 1), ax);
  return Color::Lerp(top, bottom, ay);
}

}  // namespace qb::import
