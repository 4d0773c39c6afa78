// The page's canvas as the game's screen and its input. The canvas fills the page; its
// drawing buffer is kept at its CSS size times the device pixel ratio, at most 2 (a 390 x
// 844 CSS px phone at ratio 2 or 3 draws 780 x 1688 pixels), and the input's screen size
// with it.
//
// Input, through emscripten's HTML5 events:
//   - touches: each changed touch by its identifier becomes a finger (down, move, up;
//     a cancelled touch ends as up), at CSS pixels times the pixel ratio, y flipped to
//     the bottom-left origin. Touch events are consumed, so the browser neither scrolls,
//     zooms nor sends the mouse events it would derive from them.
//   - the mouse for desktop browsers: the left button is a finger while held, and the
//     drag follows it outside the canvas. A mouse event soon after a touch is taken for
//     one the browser derived from that touch anyway, and dropped.
//   - keys: Escape, Backspace, Return, Space and the letters A to Z (not with Ctrl,
//     Alt or Meta, which stay the browser's).
//   - a window that loses focus lifts every finger, which would otherwise stay down.
// The safe-area insets that the page's #safe-area element reads from CSS are handed to
// the input with the size, in drawing-buffer pixels.
// Finger numbers are the lowest free ones, so a single touch or click is finger 0 as
// on a phone; a number lifted is not handed out again until the game has seen it end.
#pragma once

#include <map>
#include <string>

#include "platform/core/Result.h"
#include "platform/math/Vec2.h"
#include "platform/ui/RectTransform.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenWheelEvent;

namespace qb {

class Input;

// CSS pixels from the canvas's top left corner.
struct CssRect {
  double left = 0, top = 0, width = 0, height = 0;
};

class WebCanvas {
 public:
  // `selector` is the canvas's CSS selector ("#canvas").
  WebCanvas(std::string selector, Input& input);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Subscribes to the page's events; fails with the reason when the canvas is missing.
  Result<void> Attach();
  // Before each frame: follows the canvas's size and ratio, and ages lifted fingers.
  void BeginFrame();

  int Width() const { return _width; }
  int Height() const { return _height; }
  double PixelRatio() const { return _ratio; }
  // A rectangle in the game's screen pixels (bottom-left origin) as CSS pixels from the
  // canvas's top left: what a page script taps.
  CssRect ToCss(const Rect& screen) const;

  // The event handlers (called by emscripten's dispatch).
  bool OnTouch(int eventType, const EmscriptenTouchEvent& e);
  bool OnMouse(int eventType, const EmscriptenMouseEvent& e);
  bool OnKey(const EmscriptenKeyboardEvent& e);
  bool OnWheel(const EmscriptenWheelEvent& e);
  void ReleaseAll();

 private:
  Vec2 ToScreen(double cssX, double cssY) const;
  int AllocateFinger() const;
  void Lift(int finger);
  // Reads the canvas's size, ratio and insets when the page's layout may have changed
  // since the last read.
  void SyncSize();

  std::string _selector;
  Input& _input;
  bool _attached = false;
  int _width = 0, _height = 0;
  double _cssWidth = 0, _cssHeight = 0;
  double _ratio = 1;
  bool _sized = false;
  int _layoutSeen = 0;
  int _mouseFinger = -1;
  double _lastTouchMs = -1e9;
  std::map<long, int> _touchFingers;
  // Lifted finger numbers and the frames to wait before using them again.
  std::map<int, int> _lifted;
};

}  // namespace qb
