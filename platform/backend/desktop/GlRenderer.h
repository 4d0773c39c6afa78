// The renderer of the desktop (and web) builds on a GL ES 3 context: clears to the
// main camera's colour, draws the meshes, then the UI on top. It reads the scene only
// through BuildDrawList. Create it with the context current; it must be destroyed
// while that context is still current.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"

namespace qb {

struct GlApi;
class GlMeshPass;
class GlUiPass;
class DebugLog;

class GlRenderer : public IRenderer {
 public:
  using Loader = void* (*)(const char* name);
  ~GlRenderer() override;

  // Loads GL, compiles the shaders and bakes the font (content/fonts/Fredoka-Bold.ttf,
  // else the system's DejaVu Sans Bold). Null with the reason in `error` on failure.
  static std::unique_ptr<GlRenderer> Create(Loader loader, const std::string& contentDir, std::string& error);

  void RenderFrame(Engine& engine) override;
  bool SaveScreenshot(const char* path, const char** error) override;

  // Draws a prepared list into the current framebuffer (what RenderFrame does).
  void Draw(const DrawList& list, DebugLog& log);
  // Reads back the last drawn frame: RGBA rows, top row first.
  bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);
  const std::string& FontPath() const { return _font.Path(); }
  const char* GlVersion() const;

 private:
  GlRenderer();
  std::unique_ptr<GlApi> _gl;
  FontAtlas _font;
  std::unique_ptr<GlMeshPass> _meshes;
  std::unique_ptr<GlUiPass> _ui;
  int _width = 0, _height = 0;
  std::string _error;
};

}  // namespace qb
