#include "platform/backend/desktop/DesktopWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <SDL.h>

#include "platform/core/Input.h"

namespace qb {

namespace {

bool NoDisplay() { return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

Result<std::unique_ptr<DesktopWindow>> DesktopWindow::Open(const WindowOptions& options) {
  // Headless means no window on anybody's screen, whatever the environment says; a
  // windowed run with no display server still works, invisibly, on the same driver.
  if (options.offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else if (NoDisplay()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // Touches and clicks each arrive once, as themselves.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Fail(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->_offscreen = options.offscreen;
  w->_designerKeys = options.designerKeys;

  int width = options.width, height = options.height;
  SDL_Rect usable;
  if (!options.offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
    // A phone-shaped window taller than the screen: keep its shape, shrink it.
    float k = static_cast<float>(usable.h) * 0.9f / static_cast<float>(height);
    width = static_cast<int>(static_cast<float>(width) * k);
    height = static_cast<int>(static_cast<float>(height) * k);
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
  // A single-sampled window: the renderer smooths edges in a multisampled target of
  // its own and resolves into it (a multisampled window could not take that resolve).
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (w->_window) w->_context = SDL_GL_CreateContext(w->_window);
  // Typed letters arrive as text events (SDL_TEXTINPUT), in the layout's own letters.
  if (w->_window) SDL_StartTextInput();
  if (!w->_window || !w->_context) {
    return Fail(std::string("cannot create a GL ES 3 window: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(w->_window, w->_context);
  w->_vsync = !options.offscreen && SDL_GL_SetSwapInterval(1) == 0;
  return w;
}

DesktopWindow::~DesktopWindow() {
  // The context goes before the window it was made for, and the video subsystem goes last because
  // both depend on it.
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void* DesktopWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// Asks SDL which driver is running instead of looking at the options, so it is also true for a
// windowed run that fell back for lack of a display.
bool DesktopWindow::DrawnOffscreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string(driver) == "offscreen";
}

void DesktopWindow::MakeCurrent() { SDL_GL_MakeCurrent(_window, _context); }

void DesktopWindow::Swap() { SDL_GL_SwapWindow(_window); }

int DesktopWindow::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return w;
}

int DesktopWindow::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return h;
}

void DesktopWindow::SyncScreenSize(Input& input) {
  int w = DrawableWidth(), h = DrawableHeight();
  // A zero size is not passed on, so the input keeps its last usable one. An unchanged size is not
  // sent again.
  if (w > 0 && h > 0 && (w != input.ScreenWidth() || h != input.ScreenHeight())) input.SetScreenSize(w, h);
}

// Mouse events come in window units, which on a high-density screen are larger than pixels: in a
// window 400 units wide with 800 pixels, x = 100 becomes 200.
float DesktopWindow::PixelX(float windowX) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  return ww > 0 ? windowX * static_cast<float>(DrawableWidth()) / static_cast<float>(ww) : windowX;
}

// Also flips the axis, since SDL counts down from the top: in a window 600 units high with 1200
// pixels, y = 150 becomes (600 - 150) * 2 = 900.
float DesktopWindow::PixelY(float windowY) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  return wh > 0 ? (static_cast<float>(wh) - windowY) * static_cast<float>(DrawableHeight()) / static_cast<float>(wh) : windowY;
}

// Returns the lowest number not in use. Numbers released in this pump stay blocked until the next
// one, so a quick release and press does not put an up and a new down on the same finger within
// one frame. With the mouse on 0 and touch 1 just released, the next finger is 2.
int DesktopWindow::AllocateFinger() {
  for (int id = 0;; ++id) {
    bool used = id == _mouseFinger || _releasedThisPump.count(id) > 0;
    for (const auto& [touch, finger] : _touchFingers) used = used || finger == id;
    if (!used) return id;
  }
}

// Forgets the fingers as well as lifting them, so a later move or release of the same touch or
// button finds no entry and is ignored until a new press.
void DesktopWindow::ReleaseAll(Input& input) {
  if (_mouseFinger >= 0) {
    input.FingerUp(_mouseFinger);
    _releasedThisPump.insert(_mouseFinger);
    _mouseFinger = -1;
  }
  for (const auto& [touch, finger] : _touchFingers) {
    input.FingerUp(finger);
    _releasedThisPump.insert(finger);
  }
  _touchFingers.clear();
}

void DesktopWindow::HandleEvent(const SDL_Event& e, Input& input, bool& running) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: running = false; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) SyncScreenSize(input);
      // A finger held when the window loses focus would otherwise stay down for ever.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _mouseFinger >= 0) break;
      _mouseFinger = AllocateFinger();
      input.FingerDown(_mouseFinger, {PixelX(static_cast<float>(e.button.x)), PixelY(static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || _mouseFinger < 0) break;
      input.FingerMove(_mouseFinger, {PixelX(static_cast<float>(e.motion.x)), PixelY(static_cast<float>(e.motion.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _mouseFinger < 0) break;
      input.FingerMove(_mouseFinger, {PixelX(static_cast<float>(e.button.x)), PixelY(static_cast<float>(e.button.y))});
      input.FingerUp(_mouseFinger);
      _releasedThisPump.insert(_mouseFinger);
      _mouseFinger = -1;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Vec2 at{e.tfinger.x * static_cast<float>(DrawableWidth()), (1.0f - e.tfinger.y) * static_cast<float>(DrawableHeight())};
      auto it = _touchFingers.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != _touchFingers.end()) break;
        int id = AllocateFinger();
        _touchFingers[e.tfinger.fingerId] = id;
        input.FingerDown(id, at);
      } else if (it != _touchFingers.end()) {
        input.FingerMove(it->second, at);
        if (e.type == SDL_FINGERUP) {
          input.FingerUp(it->second);
          _releasedThisPump.insert(it->second);
          _touchFingers.erase(it);
        }
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      input.Wheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_BACKSPACE) {
        input.PressKey(Key::Backspace);
        break;
      }
      // The text a key types follows its key event: a held key's repeats and the
      // shortcuts of Ctrl and the system key type nothing.
      _keyTypesNoText = e.key.repeat || (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI));
      if (e.key.repeat) break;  // a held letter types it once
      // Tab walks the focus ring, Shift+Tab walks it back; with the designer's keys a
      // plain Tab is the skip instead.
      if (k == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT)) input.PressKey(Key::FocusPrevious);
      if (k == SDLK_TAB && !(e.key.keysym.mod & KMOD_SHIFT)) input.PressKey(_designerKeys ? Key::Tab : Key::FocusNext);
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.PressKey(Key::Escape);
      if (k == SDLK_RETURN || k == SDLK_KP_ENTER) input.PressKey(Key::Return);
      if (k == SDLK_SPACE) input.PressKey(Key::Space);
      if (k == SDLK_LEFT) input.PressKey(Key::Left);
      if (k == SDLK_RIGHT) input.PressKey(Key::Right);
      if (k == SDLK_UP) input.PressKey(Key::Up);
      if (k == SDLK_DOWN) input.PressKey(Key::Down);
      break;
    }
    // Letters come as text, not key codes: the keyboard's layout and its dead keys make
    // the letter (Ñ, or Á from a dead accent), and the game's alphabet decides its key.
    case SDL_TEXTINPUT:
      if (!_keyTypesNoText) input.TypeText(e.text.text);
      break;
    default: break;
  }
}

bool DesktopWindow::PumpEvents(Input& input) {
  // Starts a new pump: numbers released during the last one may be given out again. The screen
  // size is brought up to date before the first event is handled. After a quit event the rest of
  // the queue is still drained.
  _releasedThisPump.clear();
  SyncScreenSize(input);
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, input, running);
  return running;
}

std::vector<std::string> DesktopPreferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l)
    out.push_back(l->country ? std::string(l->language) + "-" + l->country : std::string(l->language));
  SDL_free(locales);
  return out;
}

}  // namespace qb
