// The renderer of a headless run that still draws (`--render`): a hidden window on
// SDL's offscreen driver with the same GL renderer as the desktop window, so the
// driver's screenshots show exactly what a player would see.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/IRenderer.h"
#include "platform/core/Result.h"

namespace qb {

class DesktopWindow;
class GlRenderer;

class OffscreenRenderer : public IRenderer {
 public:
  // Fails when no GL context can be made.
  static Result<std::unique_ptr<OffscreenRenderer>> Create(int width, int height, const std::string& contentDir);
  ~OffscreenRenderer() override;

  void RenderFrame(Engine& engine) override;
  Result<void> SaveScreenshot(const std::string& path) override;
  GlRenderer& Gl() { return *_renderer; }

 private:
  OffscreenRenderer() = default;
  std::unique_ptr<DesktopWindow> _window;
  std::unique_ptr<GlRenderer> _renderer;
};

}  // namespace qb
