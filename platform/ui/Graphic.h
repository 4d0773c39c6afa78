// Drawn UI elements: an Image (a named sprite tinted by a colour) and a Text label.
// Both can be touch targets (raycastTarget); the renderer draws them in tree order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec4.h"

namespace qb {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Alpha after every CanvasGroup above this node.
  float EffectiveAlpha() const;
  // False when a CanvasGroup above blocks touches.
  bool ReceivesTouches() const;
};

enum class ImageShape { Rect, Rounded, Circle };

// A picture made at run time: RGBA, straight alpha, top row first.
struct SpritePixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

class Image : public Graphic {
 public:
  std::string sprite;  // a sprite name the renderer knows, or empty for a plain shape
  ImageShape shape = ImageShape::Rounded;
  float cornerRadius = 24.0f;  // in canvas units, for Rounded
  // The pixels of `sprite` when the game made them itself (a name no file or painted
  // icon has); the renderer takes them the first time it meets the name.
  std::shared_ptr<const SpritePixels> pixels;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48.0f;  // canvas units
  TextAlign alignment = TextAlign::Center;
  bool bold = true;
};

}  // namespace qb
