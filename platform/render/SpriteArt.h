// The game's built-in UI icons, painted from signed distance shapes at any size, so
// they come out crisp and need no image files. Full-colour icons (coin, lamp, bomb,
// hand, star, hammer) have their own colours; glyph icons (gear, cart, play, lock,
// close, check, plus, video, skip, sound, sound_off, vibro) are white with a soft
// shadow, so an Image's colour tints them. A sprite image in content/sprites/ with the
// same name replaces the painted one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

class SpriteArt {
 public:
  static const std::vector<std::string>& Names();
  static bool Has(const std::string& name);
  // Paints a size x size RGBA image (straight alpha, top row first). False for a name
  // that is not one of Names().
  static bool Paint(const std::string& name, int size, std::vector<std::uint8_t>& rgba);
  // The same pixels, every one of them worked out for every shape: the reference the
  // tests and the benchmark hold Paint to.
  static bool PaintStraightforward(const std::string& name, int size, std::vector<std::uint8_t>& rgba);

 private:
  static bool PaintIcon(const std::string& name, int size, std::vector<std::uint8_t>& rgba, bool everyPixel);
};

}  // namespace qb
