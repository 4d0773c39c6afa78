#include "platform/backend/desktop/GlRenderer.h"

#include <filesystem>

#include <stb_image_write.h>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/GlMeshPass.h"
#include "platform/backend/desktop/GlUiPass.h"
#include "platform/core/Engine.h"

namespace qb {

namespace {
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

GlRenderer::GlRenderer() : _gl(std::make_unique<GlApi>()) {}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(Loader loader, const std::string& contentDir, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->_gl->Load(loader, error)) return nullptr;
  std::string fontError;
  std::string fontPath = contentDir + "/fonts/Fredoka-Bold.ttf";
  if (!r->_font.Load(fontPath, fontError)) {
    std::string fallbackError;
    if (!r->_font.Load(FALLBACK_FONT, fallbackError)) {
      error = "no UI font: " + fontError + ", and " + fallbackError;
      return nullptr;
    }
  }
  r->_meshes = std::make_unique<GlMeshPass>(*r->_gl);
  if (!r->_meshes->Init(error)) return nullptr;
  r->_ui = std::make_unique<GlUiPass>(*r->_gl, r->_font, contentDir + "/sprites");
  if (!r->_ui->Init(error)) return nullptr;
  return r;
}

const char* GlRenderer::GlVersion() const {
  const GLubyte* v = _gl->GetString(GL_VERSION);
  return v ? reinterpret_cast<const char*>(v) : "unknown";
}

void GlRenderer::RenderFrame(Engine& engine) { Draw(BuildDrawList(engine), engine.Log()); }

void GlRenderer::Draw(const DrawList& list, DebugLog& log) {
  GlApi& gl = *_gl;
  _width = list.width;
  _height = list.height;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.Viewport(0, 0, list.width, list.height);
  const Color& c = list.camera.clearColor;
  gl.ClearColor(c.r, c.g, c.b, 1.0f);
  gl.ClearDepthf(1.0f);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  _meshes->Draw(list, log);
  _ui->Draw(list, log);
}

bool GlRenderer::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
  width = _width;
  height = _height;
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  _gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
  _gl->ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (_gl->GetError() != GL_NO_ERROR) return false;
  std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    const unsigned char* from = bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(from, from + row, rgba.data() + static_cast<std::size_t>(y) * row);
  }
  // The frame is opaque; what alpha the blending left in the buffer means nothing.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool GlRenderer::SaveScreenshot(const char* path, const char** error) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    _error = "no frame has been drawn or it cannot be read back";
    if (error) *error = _error.c_str();
    return false;
  }
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    _error = "cannot create the folder '" + parent.string() + "': " + ec.message();
    if (error) *error = _error.c_str();
    return false;
  }
  if (!stbi_write_png(path, w, h, 4, rgba.data(), w * 4)) {
    _error = std::string("cannot write '") + path + "'";
    if (error) *error = _error.c_str();
    return false;
  }
  return true;
}

}  // namespace qb
