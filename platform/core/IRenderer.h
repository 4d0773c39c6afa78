// What a frame is drawn with. Headless runs have none, or an offscreen one; the
// desktop window and the browser page draw with the GL ES 3 renderer.
#pragma once

namespace qb {

class Engine;

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual void RenderFrame(Engine& engine) = 0;
  // Writes the last rendered frame as PNG; returns false with a reason in `error`.
  virtual bool SaveScreenshot(const char* path, const char** error) = 0;
};

}  // namespace qb
