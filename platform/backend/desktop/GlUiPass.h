// Draws the UI part of a frame over the 3D scene, bottom first: plain and rounded
// rectangles and circles (anti-aliased distance shapes in the fragment shader), sprites
// (painted icons or content/sprites/NAME.png) fitted into their rect, and text from the
// font's distance-field atlas. Everything is premultiplied alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/GlProgram.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"

namespace qb {

class DebugLog;

class GlUiPass {
 public:
  static constexpr int SPRITE_SIZE = 256;  // painted icons; large enough for any button

  GlUiPass(GlApi& gl, FontAtlas& font, std::string spriteDir)
      : _gl(gl), _program(gl), _font(font), _spriteDir(std::move(spriteDir)) {}
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  Result<void> Init();
  void Draw(const DrawList& list, DebugLog& log);
  // Reads and uploads the list's sprites not yet in (and the font atlas) while `more`
  // says go on, asking before each; true once every one is in.
  bool Preload(const DrawList& list, DebugLog& log, const std::function<bool()>& more);
  // Reads or paints one sprite and uploads it; false when it was in already.
  bool PreloadSprite(const std::string& name, DebugLog& log);
  std::size_t SpritesLoaded() const { return _sprites.size(); }

 private:
  struct Vertex {
    float x, y;    // screen pixels
    float lx, ly;  // pixels from the shape's centre, before rotation
    float u, v;
  };
  struct Sprite {
    GLuint texture = 0;
    int width = 0, height = 0;
    bool found = false;
  };
  static const SpritePixels* MadePixels(const UiDraw& d);
  // `made`: the pixels the game made for the name, if it did (see Image::pixels).
  const Sprite& GetSprite(const std::string& name, DebugLog& log, const SpritePixels* made = nullptr);
  void UploadFontIfChanged();
  void Quad(const Rect& r, float rotationDeg, Vec2 pivot, float pad, float u0, float v0, float u1, float v1);
  void Flush(GLenum texture, int mode, const UiDraw& d, float halfW, float halfH, float radius, float edgeScale = 0.0f);
  void DrawShape(const UiDraw& d);
  void DrawSprite(const UiDraw& d, const Sprite& s);
  void DrawText(const UiDraw& d);

  GlApi& _gl;
  GlProgram _program;
  FontAtlas& _font;
  std::string _spriteDir;
  GLuint _vao = 0, _vbo = 0;
  GLuint _fontTexture = 0;
  std::uint64_t _fontVersion = 0;
  int _fontHeight = 0;
  std::vector<Vertex> _vertices;
  std::map<std::string, Sprite> _sprites;
};

}  // namespace qb
