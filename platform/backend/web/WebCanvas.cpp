#include "platform/backend/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Input.h"

namespace qb {

namespace {

// How long after a touch a mouse event is still taken for the browser's copy of it.
constexpr double TOUCH_MOUSE_SHADOW_MS = 1000.0;
// A lifted number is free again once the game has run this many frames: the frame that
// shows the finger's end, and the one after, when it is forgotten.
constexpr int LIFTED_FRAMES = 2;
constexpr double MAX_PIXEL_RATIO = 2.0;

// One printable character in UTF-8: its lead byte's length is the whole string.
bool IsOneCharacter(const char* key) {
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t length = lead < 0x20 || lead == 0x7F ? 0
                             : lead < 0x80               ? 1
                             : (lead & 0xE0) == 0xC0     ? 2
                             : (lead & 0xF0) == 0xE0     ? 3
                             : (lead & 0xF8) == 0xF0     ? 4
                                                         : 0;
  return length > 0 && std::strlen(key) == length;
}

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->OnTouch(type, *e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->OnMouse(type, *e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL KeyCallback(int, const EmscriptenKeyboardEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->OnKey(*e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL WheelCallback(int, const EmscriptenWheelEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->OnWheel(*e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebCanvas*>(self)->ReleaseAll();
  return EM_FALSE;
}

// The canvas's offset in the viewport, for mouse events that the window receives.
EM_JS(void, qb_canvas_offset, (const char* selector, double* left, double* top), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
  HEAPF64[left >> 3] = r.left;
  HEAPF64[top >> 3] = r.top;
});

// The safe-area insets in CSS px (top, right, bottom, left), from the padding the page
// gives its #safe-area element with env(safe-area-inset-*); all 0 without one.
EM_JS(void, qb_safe_insets, (double* out), {
  var el = document.getElementById("safe-area");
  var s = el ? getComputedStyle(el) : null;
  var sides = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"];
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = s ? (parseFloat(s[sides[i]]) || 0) : 0;
});

// Reading the canvas's size and the insets makes the browser lay the page out, so the
// game reads them only after something that can change them: a resize or a turn of the
// window, a new size of the canvas or of the insets' padding (a notched phone's insets
// change with the turn), or a new pixel ratio (a page zoom, a window moved to another
// screen, which not every browser tells with a resize). Each bumps a counter that the
// game compares once a frame.
EM_JS(void, qb_watch_layout, (const char* selector), {
  if (Module.qbLayoutChanges === undefined) Module.qbLayoutChanges = 0;
  var bump = function() { Module.qbLayoutChanges++; };
  window.addEventListener("resize", bump);
  window.addEventListener("orientationchange", bump);
  if (typeof ResizeObserver === "function") {
    var seen = new ResizeObserver(bump);
    var canvas = document.querySelector(UTF8ToString(selector));
    var safe = document.getElementById("safe-area");
    if (canvas) seen.observe(canvas);
    if (safe) seen.observe(safe, {box: "border-box"});
  }
  var watchRatio = function() {
    var query = window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)");
    var changed = function() {
      query.removeEventListener("change", changed);
      bump();
      watchRatio();
    };
    query.addEventListener("change", changed);
  };
  if (window.matchMedia) watchRatio();
});

EM_JS(int, qb_layout_changes, (), { return Module.qbLayoutChanges | 0; });

}  // namespace

WebCanvas::WebCanvas(std::string selector, Input& input) : _selector(std::move(selector)), _input(input) {}

WebCanvas::~WebCanvas() {
  if (!_attached) return;
  const char* c = _selector.c_str();
  emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_wheel_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

Result<void> WebCanvas::Attach() {
  const char* c = _selector.c_str();
  if (emscripten_set_touchstart_callback(c, this, EM_FALSE, TouchCallback) != EMSCRIPTEN_RESULT_SUCCESS)
    return Fail("the page has no canvas '" + _selector + "'");
  emscripten_set_touchmove_callback(c, this, EM_FALSE, TouchCallback);
  emscripten_set_touchend_callback(c, this, EM_FALSE, TouchCallback);
  emscripten_set_touchcancel_callback(c, this, EM_FALSE, TouchCallback);
  emscripten_set_mousedown_callback(c, this, EM_FALSE, MouseCallback);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, MouseCallback);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, MouseCallback);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, KeyCallback);
  emscripten_set_wheel_callback(c, this, EM_FALSE, WheelCallback);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, BlurCallback);
  _attached = true;
  qb_watch_layout(c);
  SyncSize();
  return {};
}

void WebCanvas::SyncSize() {
  const int changes = qb_layout_changes();
  if (_sized && changes == _layoutSeen) return;
  double cssW = 0, cssH = 0;
  // A canvas not laid out yet has no size: asked again next time.
  if (emscripten_get_element_css_size(_selector.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW <= 0 || cssH <= 0)
    return;
  _sized = true;
  _layoutSeen = changes;
  double ratio = emscripten_get_device_pixel_ratio();
  if (!(ratio > 0)) ratio = 1;
  // The art is flat colours and soft shapes: past two pixels per CSS pixel nobody sees
  // the difference, and a ratio-3 phone would fill 2.25 times the pixels for it.
  ratio = std::min(ratio, MAX_PIXEL_RATIO);
  int w = static_cast<int>(std::lround(cssW * ratio));
  int h = static_cast<int>(std::lround(cssH * ratio));
  _cssWidth = cssW;
  _cssHeight = cssH;
  _ratio = ratio;
  double insets[4] = {0, 0, 0, 0};
  qb_safe_insets(insets);
  SafeInsets safe;
  safe.top = static_cast<float>(insets[0] * ratio);
  safe.right = static_cast<float>(insets[1] * ratio);
  safe.bottom = static_cast<float>(insets[2] * ratio);
  safe.left = static_cast<float>(insets[3] * ratio);
  _input.SetSafeInsets(safe);
  if (w == _width && h == _height) return;
  emscripten_set_canvas_element_size(_selector.c_str(), w, h);
  _width = w;
  _height = h;
  _input.SetScreenSize(w, h);
}

void WebCanvas::BeginFrame() {
  SyncSize();
  for (auto it = _lifted.begin(); it != _lifted.end();) {
    if (--it->second <= 0)
      it = _lifted.erase(it);
    else
      ++it;
  }
}

Vec2 WebCanvas::ToScreen(double cssX, double cssY) const {
  // Exactly the drawing buffer's pixels per CSS pixel, which rounding the buffer's size
  // can set a hair off the device's ratio.
  double sx = _cssWidth > 0 ? _width / _cssWidth : _ratio;
  double sy = _cssHeight > 0 ? _height / _cssHeight : _ratio;
  return {static_cast<float>(cssX * sx), static_cast<float>((_cssHeight - cssY) * sy)};
}

CssRect WebCanvas::ToCss(const Rect& screen) const {
  double sx = _cssWidth > 0 ? _width / _cssWidth : _ratio;
  double sy = _cssHeight > 0 ? _height / _cssHeight : _ratio;
  CssRect r;
  r.left = screen.x / sx;
  r.width = screen.width / sx;
  r.height = screen.height / sy;
  r.top = _cssHeight - (screen.y + screen.height) / sy;
  return r;
}

int WebCanvas::AllocateFinger() const {
  for (int id = 0;; ++id) {
    bool used = id == _mouseFinger || _lifted.count(id) > 0;
    for (const auto& [touch, finger] : _touchFingers) used = used || finger == id;
    if (!used) return id;
  }
}

void WebCanvas::Lift(int finger) {
  _input.FingerUp(finger);
  _lifted[finger] = LIFTED_FRAMES;
}

void WebCanvas::ReleaseAll() {
  if (_mouseFinger >= 0) Lift(_mouseFinger);
  _mouseFinger = -1;
  for (const auto& [touch, finger] : _touchFingers) Lift(finger);
  _touchFingers.clear();
}

bool WebCanvas::OnTouch(int type, const EmscriptenTouchEvent& e) {
  _lastTouchMs = emscripten_get_now();
  SyncSize();
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    if (!t.isChanged) continue;
    Vec2 at = ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    auto it = _touchFingers.find(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (it != _touchFingers.end()) continue;
      int finger = AllocateFinger();
      _touchFingers[t.identifier] = finger;
      _input.FingerDown(finger, at);
      continue;
    }
    if (it == _touchFingers.end()) continue;
    _input.FingerMove(it->second, at);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      Lift(it->second);
      _touchFingers.erase(it);
    }
  }
  return true;
}

bool WebCanvas::OnMouse(int type, const EmscriptenMouseEvent& e) {
  if (emscripten_get_now() - _lastTouchMs < TOUCH_MOUSE_SHADOW_MS) return false;
  double left = 0, top = 0;
  qb_canvas_offset(_selector.c_str(), &left, &top);
  Vec2 at = ToScreen(static_cast<double>(e.clientX) - left, static_cast<double>(e.clientY) - top);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e.button != 0 || _mouseFinger >= 0) return false;
      SyncSize();
      _mouseFinger = AllocateFinger();
      _input.FingerDown(_mouseFinger, at);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (_mouseFinger < 0) return false;
      _input.FingerMove(_mouseFinger, at);
      return false;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e.button != 0 || _mouseFinger < 0) return false;
      _input.FingerMove(_mouseFinger, at);
      Lift(_mouseFinger);
      _mouseFinger = -1;
      return false;
    default:
      return false;
  }
}

bool WebCanvas::OnKey(const EmscriptenKeyboardEvent& e) {
  if (e.ctrlKey || e.altKey || e.metaKey) return false;
  const char* key = e.key;
  if (std::strcmp(key, "Backspace") == 0) {
    _input.PressKey(Key::Backspace);
    return true;
  }
  // Tab is the browser's: it moves the focus. (The level designer's skip on Tab is for
  // the window with --dev and the driver; in a player's hands it would be a free level.)
  if (std::strcmp(key, "Tab") == 0) return false;
  if (e.repeat) return false;  // a held letter types it once
  if (std::strcmp(key, "Escape") == 0) {
    _input.PressKey(Key::Escape);
    return false;  // the browser's own Escape (leaving full screen) stays
  }
  if (std::strcmp(key, "Enter") == 0) {
    _input.PressKey(Key::Return);
    return true;
  }
  if (std::strcmp(key, " ") == 0) {
    _input.PressKey(Key::Space);
    return true;
  }
  static const struct {
    const char* name;
    Key key;
  } ARROWS[] = {{"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}};
  for (const auto& arrow : ARROWS)
    if (std::strcmp(key, arrow.name) == 0) {
      _input.PressKey(arrow.key);
      return true;
    }
  // A key that types a character has that character as its value ("a", "ñ", "Á" after a
  // dead accent); named keys ("Shift", "ArrowLeft", "Dead") are words. The text goes to
  // the game as it is, and the language's alphabet decides whether it is a letter.
  if (IsOneCharacter(key)) {
    _input.TypeText(key);
    return true;
  }
  return false;
}

// A wheel's lines or pixels as notches of about 100 px, the usual line-mode step.
bool WebCanvas::OnWheel(const EmscriptenWheelEvent& e) {
  constexpr double PIXELS_PER_NOTCH = 100.0, LINES_PER_NOTCH = 3.0;
  const double notches = e.deltaMode == DOM_DELTA_LINE ? e.deltaY / LINES_PER_NOTCH
                         : e.deltaMode == DOM_DELTA_PAGE ? e.deltaY
                                                         : e.deltaY / PIXELS_PER_NOTCH;
  // The page's deltaY is positive towards the player: the game's notches are the other way.
  _input.Wheel(static_cast<float>(-notches));
  return true;
}

}  // namespace qb
