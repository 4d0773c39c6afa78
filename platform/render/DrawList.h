// What one frame draws, as plain description structs that a renderer consumes: the
// main camera, the sun and the fill, every visible mesh, and the UI bottom first. BuildDrawList
// reads the scene once; the renderer never walks the scene itself, so what is drawn
// can be tested without a GPU.
//
// UI rectangles are screen pixels with the origin at the bottom left (y up). A
// rotated element turns by `rotation` degrees (counter-clockwise) about the centre of
// its rect, which already sits where the rotations of its ancestors put it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Mesh.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Engine;

struct CameraView {
  bool present = false;  // false: no camera, nothing 3D is drawn
  Mat4 view;
  Mat4 projection;  // for the screen's aspect
  Vec3 position;
  Color clearColor = Color::Rgb8(49, 77, 121);
};

struct LightView {
  Vec3 direction{0.35f, -0.8f, 0.5f};  // where the light travels, unit length
  Color color = Color::Rgb8(255, 248, 235);
  float intensity = 1.0f;
  Color skyAmbient = Color::Rgb8(150, 165, 195);
  Color groundAmbient = Color::Rgb8(215, 205, 200);
  // The fill: from near the camera, so no face the view reaches is left black.
  Vec3 fillDirection{0.0f, 0.0f, -1.0f};  // where it travels, unit length
  Color fillColor = Color::Rgb8(225, 232, 255);
  float fillIntensity = 0.18f;
};

struct MeshDraw {
  Mat4 world;
  std::shared_ptr<const Mesh> mesh;  // kept alive for the frame; renderers cache by it
  std::uint64_t meshVersion = 0;     // re-upload when it moves on
  const Material* material = nullptr;
};

enum class UiDrawKind {
  Shape,   // a plain rectangle, rounded rectangle or circle in `color`
  Sprite,  // the named sprite fitted into the rect, tinted by `color`
  Text,
};

struct UiDraw {
  UiDrawKind kind = UiDrawKind::Shape;
  Rect rect;              // screen pixels
  float rotation = 0.0f;  // degrees, counter-clockwise, about the rect's centre
  Color color;            // alpha already multiplied by the CanvasGroups above
  // Shape and Sprite
  std::string sprite;
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 0.0f;  // screen pixels
  // Text
  std::string text;
  float fontSize = 0.0f;  // screen pixels
  TextAlign alignment = TextAlign::Center;
  const Graphic* source = nullptr;  // the element drawn (a particle system for confetti)
};

struct DrawList {
  int width = 0, height = 0;  // the screen in pixels
  CameraView camera;
  LightView light;
  std::vector<MeshDraw> meshes;
  std::vector<UiDraw> ui;
};

DrawList BuildDrawList(Engine& engine);

// The sprite of every Image in the scene, shown or hidden, each name once, in the
// scene's order: what a renderer may make ready before a window first shows it.
std::vector<std::string> SpritesInScene(const Engine& engine);

// A hash of everything a list puts on the screen: the screen's size, the camera and the
// light, each mesh's placement, data version and look, and each UI element. Two frames
// with the same fingerprint look the same, so a renderer may keep the last picture
// instead of drawing it again.
std::uint64_t DrawListFingerprint(const DrawList& list);

}  // namespace qb
