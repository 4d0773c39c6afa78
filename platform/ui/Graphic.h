// Drawn UI elements: an Image (a named sprite tinted by a colour) and a Text label.
// Both can be touch targets (raycastTarget); the renderer draws them in tree order.
#pragma once

#include <string>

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

class Image : public Graphic {
 public:
  std::string sprite;  // a sprite name the renderer knows, or empty for a plain shape
  ImageShape shape = ImageShape::Rounded;
  float cornerRadius = 24.0f;  // in canvas units, for Rounded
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
