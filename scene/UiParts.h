// Small builders of UI nodes that every part of the scene builder lays out with: a
// placed or stretched rectangle, a shape, an icon and a label.
#pragma once

#include <string>

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb::ui_parts {

// A rounded shape given this radius is a pill: its ends are half circles.
constexpr float PILL = -1.0f;

inline Node& Placed(Node& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Node& n = parent.CreateChild(name);
  n.AddComponent<RectTransform>().Place(anchor, pos, size);
  return n;
}

inline Node& Stretched(Node& parent, const char* name) {
  Node& n = parent.CreateChild(name);
  n.AddComponent<RectTransform>().Stretch();
  return n;
}

inline Image& Shape(Node& n, ImageShape shape, Color color, const std::string& sprite = "", float radius = PILL) {
  auto& image = n.AddComponent<Image>();
  image.shape = shape;
  image.color = color;
  image.sprite = sprite;
  const auto* rect = n.GetComponent<RectTransform>();
  image.cornerRadius = radius >= 0.0f ? radius : (rect ? rect->sizeDelta.y * 0.5f : 0.0f);
  return image;
}

inline Image& Icon(Node& parent, const char* sprite, Vec2 pos, float size, Color color = Color::White()) {
  Node& n = Placed(parent, sprite, {0.5f, 0.5f}, pos, {size, size});
  auto& image = Shape(n, ImageShape::Rect, color, sprite);
  image.raycastTarget = false;
  return image;
}

inline Text& Label(Node& parent, const char* name, const std::string& text, float fontSize, Color color, Vec2 pos, Vec2 size,
                   TextAlign align = TextAlign::Center) {
  Node& n = Placed(parent, name, {0.5f, 0.5f}, pos, size);
  auto& label = n.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = align;
  return label;
}

}  // namespace qb::ui_parts
