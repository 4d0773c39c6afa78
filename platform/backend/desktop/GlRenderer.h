// The renderer of the desktop (and web) builds on a GL ES 3 context: clears to the
// main camera's colour, draws the meshes, then the UI on top. It reads the scene only
// through BuildDrawList. Frames are drawn into a multisampled target of our own and
// resolved into the window, so edges are smooth whatever the window or the offscreen
// surface offers, and a screenshot matches what the window shows. Create it with the
// context current; it must be destroyed while that context is still current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/IRenderer.h"
#include "platform/core/Result.h"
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
  // else the system's DejaVu Sans Bold).
  static Result<std::unique_ptr<GlRenderer>> Create(Loader loader, const std::string& contentDir);
  // The same in pieces, for a page that hands the browser its thread between them: all
  // but the UI pass, with the font read but no glyph baked; the glyphs of the printable
  // ASCII code points, in as many ranges as wanted; then the UI pass. Draw only after
  // the last.
  static Result<std::unique_ptr<GlRenderer>> CreateWithoutUi(Loader loader, const std::string& contentDir);
  void BakeFontGlyphs(std::uint32_t from, std::uint32_t to) { _font.BakeGlyphs(from, to); }
  Result<void> CreateUi(const std::string& contentDir);

  void RenderFrame(Engine& engine) override;
  Result<void> SaveScreenshot(const std::string& path) override;

  // Draws a prepared list into the current framebuffer (what RenderFrame does).
  void Draw(const DrawList& list, DebugLog& log);
  // Reads back the last drawn frame: RGBA rows, top row first.
  bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);
  const char* GlVersion() const;
  // For a window whose own buffer is multisampled (a browser canvas with antialias):
  // frames are drawn into it directly and the target of our own is never made.
  void DrawIntoWindow() {
    _drawIntoWindow = true;
    ReleaseTarget();
  }
  // For a window that keeps its last picture (a browser canvas): a frame that would
  // look like the last one drawn is not drawn again.
  void DrawOnlyWhatChanged() { _onlyChanges = true; }
  // For a window hidden under a loading screen until its first frame: the work a first
  // frame would carry is spread over the frames before it, each taking about `budgetMs`:
  // the sprites decoded and uploaded, the meshes uploaded, then each pass drawn once into
  // a single pixel (a driver compiles a program's shaders for good at its first draw;
  // on a software GPU that is most of a first frame). Those frames draw nothing else.
  // The first frame drawn is the first one with a camera, so the boot scene's empty
  // frames wait too; after MAX_WARM_FRAMES frames the frame is drawn whatever is left.
  // After the first picture, frames that have their share to spare make ready, one a
  // frame, the sprites the scene holds but has not shown yet (a window's icons), so a
  // window's first showing does not paint them all in the middle of its frame.
  void WarmUpFirstFrame(double budgetMs) {
    _warmBudgetMs = budgetMs;
    _warmStage = WarmStage::Uploads;
    _ahead = Ahead::Collect;
  }
  // What the coming frame has spent before drawing (its update): a frame that has
  // already used up its share leaves the warm-up to the next one, so that one step that
  // cannot be split (an icon painted) never lands on top of a heavy update.
  void WarmUpFrameSpent(double ms) { _warmSpentBeforeMs = ms; }
  static constexpr int MAX_WARM_FRAMES = 60;
  // Frames drawn and frames left as they were, since the start.
  long FramesDrawn() const { return _framesDrawn; }
  long FramesKept() const { return _framesKept; }
  // Sprites read or painted and uploaded so far.
  std::size_t SpritesLoaded() const;

 private:
  GlRenderer();
  // The multisampled target for a frame size; false when the driver cannot make one
  // (the frame then goes straight to the window).
  bool PrepareTarget(int width, int height);
  void ReleaseTarget();
  // One frame's share of the warm-up; true once the frame may be drawn.
  bool WarmUp(const DrawList& list, DebugLog& log);
  // Draws the list, or keeps the last picture when it would look the same.
  void DrawOrKeep(const DrawList& list, DebugLog& log);
  // One hidden sprite made ready, unless the frame has spent (`spentMs`) more than its
  // share already.
  void PreloadAhead(Engine& engine, double spentMs);
  enum class WarmStage { Off, Uploads, MeshPass, UiPass };
  WarmStage _warmStage = WarmStage::Off;
  double _warmBudgetMs = 0;
  double _warmSpentBeforeMs = 0;
  int _warmFrames = 0;
  enum class Ahead { Off, Collect, Preload };
  Ahead _ahead = Ahead::Off;
  std::vector<std::string> _aheadSprites;  // the next one last
  std::unique_ptr<GlApi> _gl;
  FontAtlas _font;
  std::unique_ptr<GlMeshPass> _meshes;
  std::unique_ptr<GlUiPass> _ui;
  int _width = 0, _height = 0;
  unsigned _framebuffer = 0, _colorBuffer = 0, _depthBuffer = 0;
  // The resolved frame: what is shown and what a screenshot reads.
  unsigned _resolveFramebuffer = 0, _resolveBuffer = 0;
  int _targetWidth = 0, _targetHeight = 0;
  bool _targetFailed = false;
  bool _drawIntoWindow = false;
  bool _onlyChanges = false;
  bool _drawnOnce = false;
  std::uint64_t _lastFingerprint = 0;
  long _framesDrawn = 0, _framesKept = 0;
};

}  // namespace qb
