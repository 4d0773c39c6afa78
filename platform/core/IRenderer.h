// What a frame is drawn with. Headless runs have none, or an offscreen one; the
// desktop window and the browser page draw with the GL ES 3 renderer.
#pragma once

#include <string>

#include "platform/core/Result.h"

namespace qb {

class Engine;

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual void RenderFrame(Engine& engine) = 0;
  // Writes the last rendered frame as PNG.
  virtual Result<void> SaveScreenshot(const std::string& path) = 0;
};

}  // namespace qb
