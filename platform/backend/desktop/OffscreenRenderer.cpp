#include "platform/backend/desktop/OffscreenRenderer.h"

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlRenderer.h"

namespace qb {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, const std::string& contentDir, std::string& error) {
  std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  r->_window = DesktopWindow::Open(options, error);
  if (!r->_window) return nullptr;
  r->_renderer = GlRenderer::Create(&DesktopWindow::GetProcAddress, contentDir, error);
  if (!r->_renderer) return nullptr;
  return r;
}

// GL objects go before their context does.
OffscreenRenderer::~OffscreenRenderer() {
  if (_window) _window->MakeCurrent();
  _renderer.reset();
  _window.reset();
}

void OffscreenRenderer::RenderFrame(Engine& engine) {
  _window->MakeCurrent();
  _renderer->RenderFrame(engine);
}

bool OffscreenRenderer::SaveScreenshot(const char* path, const char** error) { return _renderer->SaveScreenshot(path, error); }

}  // namespace qb
