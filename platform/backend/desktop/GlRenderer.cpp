/*
 * Renders the engine's frames: RenderFrame builds a draw list, spends the first frames on warm-up,
 * then draws the list or keeps the last picture when nothing changed. Draw puts the meshes first
 * and the interface over them, normally in a multisampled target that is resolved and copied to
 * the window. Work ahead of need (uploads, first passes, later sprites) is cut into steps against
 * a time budget per frame. Screenshots read back the resolved picture. The function table is
 * loaded before anything else, because every other step calls through it.
 */
#include "platform/backend/desktop/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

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

GlRenderer::~GlRenderer() { ReleaseTarget(); }

void GlRenderer::ReleaseTarget() {
  // A renderer whose Load failed is destroyed as well, and then this pointer can still be null.
  if (!_gl || !_gl->DeleteFramebuffers) return;
  if (_framebuffer) _gl->DeleteFramebuffers(1, &_framebuffer);
  if (_colorBuffer) _gl->DeleteRenderbuffers(1, &_colorBuffer);
  if (_depthBuffer) _gl->DeleteRenderbuffers(1, &_depthBuffer);
  if (_resolveFramebuffer) _gl->DeleteFramebuffers(1, &_resolveFramebuffer);
  if (_resolveBuffer) _gl->DeleteRenderbuffers(1, &_resolveBuffer);
  _framebuffer = _colorBuffer = _depthBuffer = _resolveFramebuffer = _resolveBuffer = 0;
  _targetWidth = _targetHeight = 0;
}

bool GlRenderer::PrepareTarget(int width, int height) {
  if (_targetFailed) return false;
  if (_framebuffer && width == _targetWidth && height == _targetHeight) return true;
  ReleaseTarget();
  GlApi& gl = *_gl;
  GLint maxSamples = 0;
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // At most 4 samples; if the driver reports 0, the same call makes plain storage without
  // multisampling.
  GLsizei samples = std::min<GLint>(4, maxSamples);
  gl.GenFramebuffers(1, &_framebuffer);
  gl.GenRenderbuffers(1, &_colorBuffer);
  gl.GenRenderbuffers(1, &_depthBuffer);
  gl.BindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  gl.BindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Resolving goes through a plain target of the same format, because a window's own
  // format may differ and a multisampled source must match its destination.
  gl.GenFramebuffers(1, &_resolveFramebuffer);
  gl.GenRenderbuffers(1, &_resolveBuffer);
  gl.BindRenderbuffer(GL_RENDERBUFFER, _resolveBuffer);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
  gl.BindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveBuffer);
  complete = complete && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!complete) {
    ReleaseTarget();
    // Later calls return at once and Draw goes straight into the window, instead of rebuilding a
    // failing target each frame.
    _targetFailed = true;
    return false;
  }
  _targetWidth = width;
  _targetHeight = height;
  return true;
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(Loader loader, const std::string& contentDir) {
  Result<std::unique_ptr<GlRenderer>> r = CreateWithoutUi(loader, contentDir);
  if (!r) return r;
  (*r)->BakeFontGlyphs(32, 127);
  if (Result<void> ui = (*r)->CreateUi(contentDir); !ui) return Fail(ui.Error());
  return r;
}

Result<void> GlRenderer::CreateUi(const std::string& contentDir) {
  _ui = std::make_unique<GlUiPass>(*_gl, _font, contentDir + "/sprites");
  return _ui->Init();
}

// The interface pass is still null afterwards, so CreateUi has to succeed before a frame is warmed
// up or drawn. SpritesLoaded alone copes without it.
Result<std::unique_ptr<GlRenderer>> GlRenderer::CreateWithoutUi(Loader loader, const std::string& contentDir) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (Result<void> loaded = r->_gl->Load(loader); !loaded) return Fail(loaded.Error());
  const std::string fontPath = contentDir + "/fonts/Fredoka-Bold.ttf";
  if (Result<void> font = r->_font.Load(fontPath, false); !font) {
    if (Result<void> fallback = r->_font.Load(FALLBACK_FONT, false); !fallback)
      return Fail("no UI font: " + font.Error() + ", and " + fallback.Error());
  }
  r->_meshes = std::make_unique<GlMeshPass>(*r->_gl);
  if (Result<void> meshes = r->_meshes->Init(); !meshes) return Fail(meshes.Error());
  return r;
}

const char* GlRenderer::GlVersion() const {
  const GLubyte* v = _gl->GetString(GL_VERSION);
  return v ? reinterpret_cast<const char*>(v) : "unknown";
}

// True means the caller may draw this very frame, which happens only when the frame limit runs
// out. The call that finishes the last stage still returns false.
bool GlRenderer::WarmUp(const DrawList& list, DebugLog& log) {
  const double spentBefore = std::exchange(_warmSpentBeforeMs, 0.0);
  // Frames that return early below count too, so a scene without a camera cannot hold back the
  // picture for good.
  if (++_warmFrames > MAX_WARM_FRAMES) {
    _warmStage = WarmStage::Off;
    return true;
  }
  // The boot scene's frames show nothing of the game: the first picture is its scene's.
  if (!list.camera.present || list.width <= 0 || list.height <= 0) return false;
  if (spentBefore > _warmBudgetMs) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point began = Clock::now();
  const auto spentMs = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - began).count(); };
  // The first step of a frame with its share left is always taken, so a step longer than
  // the share still ends.
  int asked = 0;
  // With a budget of 8 ms, say, and 5 already spent, a first step of 4 ms still runs, and the next
  // is refused at 9. The counter is shared by all stages, so that free step comes once a frame.
  const auto more = [&] { return asked++ == 0 || spentBefore + spentMs() < _warmBudgetMs; };
  // The time runs from the start of this call, so a later stage's figure includes the earlier
  // ones.
  const auto note = [&](const char* what) {
    log.Write(std::string("start: warm-up ") + what + " took " + std::to_string(static_cast<int>(spentMs())) + " ms");
  };
  GlApi& gl = *_gl;
  // Each stage goes on to the next while the frame's share lasts; the frame after the
  // last is the first one drawn.
  if (_warmStage == WarmStage::Uploads) {
    // Meshes wait until the interface's uploads are complete; both draw on the same budget through
    // more.
    if (_ui->Preload(list, log, more) && _meshes->Preload(list, log, more)) _warmStage = WarmStage::MeshPass;
    note("uploads");
  }
  while ((_warmStage == WarmStage::MeshPass || _warmStage == WarmStage::UiPass) && more()) {
    // Into one pixel of the window, which the first frame clears; the loading screen
    // hides it meanwhile.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, 1, 1);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(0, 0, 1, 1);
    const bool meshes = _warmStage == WarmStage::MeshPass;
    if (meshes)
      _meshes->Draw(list, log);
    else
      _ui->Draw(list, log);
    // Left on, the scissor would limit the first real frame's clear to that one pixel.
    gl.Disable(GL_SCISSOR_TEST);
    note(meshes ? "mesh pass" : "interface pass");
    _warmStage = meshes ? WarmStage::UiPass : WarmStage::Off;
  }
  return false;
}

void GlRenderer::RenderFrame(Engine& engine) {
  const auto began = std::chrono::steady_clock::now();
  DrawList list = BuildDrawList(engine);
  if (_warmStage != WarmStage::Off && !WarmUp(list, engine.Log())) return;
  DrawOrKeep(list, engine.Log());
  if (_ahead != Ahead::Off)
    PreloadAhead(
        engine, _warmSpentBeforeMs + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
}

void GlRenderer::DrawOrKeep(const DrawList& list, DebugLog& log) {
  if (_onlyChanges) {
    const std::uint64_t fingerprint = DrawListFingerprint(list);
    // _drawnOnce makes the first frame draw even if its fingerprint happens to equal the field's
    // starting value.
    if (_drawnOnce && fingerprint == _lastFingerprint) {
      ++_framesKept;
      return;
    }
    _lastFingerprint = fingerprint;
    _drawnOnce = true;
  }
  ++_framesDrawn;
  Draw(list, log);
}

void GlRenderer::PreloadAhead(Engine& engine, double spentMs) {
  if (_ahead == Ahead::Collect) {
    // The first picture's scene holds the windows the game will open.
    std::vector<std::string> names = SpritesInScene(engine);
    // Stored backwards so that pop_back, which is cheap on a vector, hands the names out in scene
    // order.
    _aheadSprites.assign(names.rbegin(), names.rend());
    _ahead = Ahead::Preload;
    return;
  }
  if (spentMs > _warmBudgetMs) return;
  // A sprite the scene has shown meanwhile is in already and costs nothing: on to the next.
  while (!_aheadSprites.empty()) {
    const std::string name = std::move(_aheadSprites.back());
    _aheadSprites.pop_back();
    // The first call that returns true ends the loop, leaving the remaining names for later
    // frames.
    if (_ui->PreloadSprite(name, engine.Log())) break;
  }
  if (_aheadSprites.empty()) _ahead = Ahead::Off;
}

std::size_t GlRenderer::SpritesLoaded() const { return _ui ? _ui->SpritesLoaded() : 0; }

void GlRenderer::Draw(const DrawList& list, DebugLog& log) {
  GlApi& gl = *_gl;
  // Recorded even when empty, so that after a frame of size 0 ReadPixels fails instead of
  // returning an older picture.
  _width = list.width;
  _height = list.height;
  if (list.width <= 0 || list.height <= 0) return;
  bool offscreenTarget = !_drawIntoWindow && PrepareTarget(list.width, list.height);
  gl.BindFramebuffer(GL_FRAMEBUFFER, offscreenTarget ? _framebuffer : 0);
  gl.Viewport(0, 0, list.width, list.height);
  const Color& c = list.camera.clearColor;
  gl.ClearColor(c.r, c.g, c.b, 1.0f);
  gl.ClearDepthf(1.0f);
  // Clearing depth obeys the depth mask, so writing has to be on before the clear.
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  _meshes->Draw(list, log);
  _ui->Draw(list, log);
  if (offscreenTarget) {
    // The first copy averages the samples into the resolve target, the second brings the result to
    // the window. ReadPixels can later take the picture from the resolve target, without relying
    // on the window's contents.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    gl.BlitFramebuffer(0, 0, list.width, list.height, 0, 0, list.width, list.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, list.width, list.height, 0, 0, list.width, list.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

bool GlRenderer::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
  width = _width;
  height = _height;
  if (width <= 0 || height <= 0) return false;
  // Widened before multiplying: 20000 x 30000 pixels at 4 bytes would overflow an int.
  std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Only this read's own errors count; earlier ones were the frame's business.
  for (int i = 0; i < 16 && _gl->GetError() != GL_NO_ERROR; ++i) {
  }
  // A multisampled framebuffer cannot be read directly, so the resolved copy is used when it
  // matches the last frame's size; otherwise the window is read.
  _gl->BindFramebuffer(GL_FRAMEBUFFER,
                       _resolveFramebuffer && _targetWidth == width && _targetHeight == height ? _resolveFramebuffer : 0);
  // Rows must follow each other without padding: under an alignment of 8, a row of 3 pixels would
  // take 16 bytes instead of 12.
  _gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
  _gl->ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  bool ok = _gl->GetError() == GL_NO_ERROR;
  _gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) return false;
  std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // GL's first row is the bottom one: at height 3, output row 0 comes from row 2.
    const unsigned char* from = bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(from, from + row, rgba.data() + static_cast<std::size_t>(y) * row);
  }
  // The frame is opaque; what alpha the blending left in the buffer means nothing.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

Result<void> GlRenderer::SaveScreenshot(const std::string& path) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return Fail("no frame has been drawn or it cannot be read back");
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // A bare file name has no parent and skips the creation, which leaves ec clear; a folder that
  // already exists is no error either.
  if (ec) return Fail("cannot create the folder '" + parent.string() + "': " + ec.message());
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) return Fail("cannot write '" + path + "'");
  return {};
}

}  // namespace qb
