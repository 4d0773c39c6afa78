/*
 * Renders frames without a visible window by pairing a hidden DesktopWindow, which supplies the GL
 * context, with a GlRenderer that draws in it.
 */
#include "platform/backend/desktop/OffscreenRenderer.h"

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlRenderer.h"

namespace qb {

Result<std::unique_ptr<OffscreenRenderer>> OffscreenRenderer::Create(int width, int height, const std::string& contentDir) {
  std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  Result<std::unique_ptr<DesktopWindow>> window = DesktopWindow::Open(options);
  if (!window) return Fail(window.Error());
  // The window is handed over before the renderer is made, so if that fails, r's destructor still
  // closes it.
  r->_window = std::move(*window);
  Result<std::unique_ptr<GlRenderer>> renderer = GlRenderer::Create(&DesktopWindow::GetProcAddress, contentDir);
  if (!renderer) return Fail(renderer.Error());
  r->_renderer = std::move(*renderer);
  return r;
}

// GL objects go before their context does.
OffscreenRenderer::~OffscreenRenderer() {
  // The window is null when opening it failed; otherwise its context must be current for the
  // renderer to delete its GL objects.
  if (_window) _window->MakeCurrent();
  _renderer.reset();
  _window.reset();
}

void OffscreenRenderer::RenderFrame(Engine& engine) {
  _window->MakeCurrent();
  _renderer->RenderFrame(engine);
}

Result<void> OffscreenRenderer::SaveScreenshot(const std::string& path) { return _renderer->SaveScreenshot(path); }

}  // namespace qb
