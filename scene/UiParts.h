// Small builders of UI nodes that every part of the scene builder lays out with: a
// placed or stretched rectangle, a shape, an icon and a label, and the landscape
// placements and safe-area fit that make a layout work on any screen; and the question
// every calm-able motion asks, whether the player wants motion kept down.
#pragma once

#include <functional>
#include <string>

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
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

// The node stands in the canvas's safe area (its parent covers the whole canvas).
inline Node& InSafeArea(Node& n) {
  n.GetComponent<RectTransform>()->insideSafeArea = true;
  return n;
}

// Where the node goes while the canvas is landscape.
inline Node& InLandscape(Node& n, const RectPlacement& p) {
  n.GetComponent<RectTransform>()->landscape = p;
  return n;
}

// The column at the right edge of the safe area, as tall as it, that holds on a
// landscape canvas what an upright phone shows along its bottom.
inline RectPlacement LandscapeColumn(float width) {
  RectPlacement p;
  p.anchorMin = {1.0f, 0.0f};
  p.anchorMax = {1.0f, 1.0f};
  p.pivot = {1.0f, 0.5f};
  p.sizeDelta = {width, 0.0f};
  return p;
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

// The one reduced-motion switch, as every calm-able motion asks it: the player's
// (which follows the device's wish until the player flips it).
inline std::function<bool()> ReducedMotion() {
  return [] {
    const PlayerSettings* settings = Player::Singletone ? Player::Singletone->Settings() : nullptr;
    return settings && settings->ReducedMotionValue();
  };
}

}  // namespace qb::ui_parts
