// The desktop's window: an SDL2 window with a GL ES 3 context, portrait 720 x 1280 by
// default (shrunk to fit a smaller display), resizable and high-DPI aware. It turns
// SDL's events into the engine's input (mouse and touch as fingers, y flipped to the
// bottom-left origin; Tab and Shift+Tab as the focus keys, Escape, Backspace, Return,
// Space and letter keys) and keeps
// the input's screen size equal to the drawable size in pixels.
//
// Offscreen mode makes a hidden window on SDL's offscreen driver (EGL, no display
// server) for headless runs that still render, such as screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Result.h"

struct SDL_Window;
union SDL_Event;

namespace qb {

class Input;

struct WindowOptions {
  std::string title = "Quorble";
  int width = 720;
  int height = 1280;
  bool offscreen = false;
  // The level designer's keys (Tab skips the level); in a player's window Tab moves the
  // focus ring.
  bool designerKeys = false;
};

class DesktopWindow {
 public:
  static Result<std::unique_ptr<DesktopWindow>> Open(const WindowOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Feeds the events since the last call into `input`. Returns false once the
  // application has been asked to end (window closed, SDL_QUIT, app terminating).
  bool PumpEvents(Input& input);
  void SyncScreenSize(Input& input);
  void Swap();
  void MakeCurrent();
  int DrawableWidth() const;
  int DrawableHeight() const;
  bool VsyncOn() const { return _vsync; }
  // True when SDL draws on its offscreen driver: no one sees this window.
  static bool DrawnOffscreen();
  // The GL function loader for this window's context.
  static void* GetProcAddress(const char* name);

 private:
  DesktopWindow() = default;
  void HandleEvent(const SDL_Event& e, Input& input, bool& running);
  int AllocateFinger();
  void ReleaseAll(Input& input);
  float PixelX(float windowX) const;
  float PixelY(float windowY) const;

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _vsync = false;
  bool _offscreen = false;
  bool _designerKeys = false;
  bool _keyTypesNoText = false;  // the last key pressed was a repeat or a shortcut
  // Pointer ids the engine sees: the lowest free number, the mouse included, so a
  // single touch or click is always finger 0 like on a phone.
  int _mouseFinger = -1;
  std::map<std::int64_t, int> _touchFingers;
  std::set<int> _releasedThisPump;
};

// The languages the system's user prefers, best first ("es-MX", "en"), as SDL reads them
// (LANG, LANGUAGE and the like); empty when it knows none.
std::vector<std::string> DesktopPreferredLocales();

}  // namespace qb
