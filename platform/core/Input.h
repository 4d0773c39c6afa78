// Touch, pointer and key input as the game reads it during one frame. A backend feeds
// raw finger states between frames (down, moved, up; keys pressed); `BeginFrame` turns
// them into this frame's touches with their phases and movement since the last frame.
// Screen positions are pixels with the origin at the bottom left (y up).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"

namespace qb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Tab is the level designer's key (the skip); a player's Tab and Shift+Tab arrive as
// FocusNext and FocusPrevious, which walk the focus ring.
enum class Key { Tab, Escape, Backspace, Return, Space, Left, Right, Up, Down, FocusNext, FocusPrevious };

// The screen's edges that a notch, rounded corners or a home indicator cover, in screen
// pixels. A desktop window has none.
struct SafeInsets {
  float left = 0, bottom = 0, right = 0, top = 0;
};

class Input {
 public:
  // --- backend side ---
  void FingerDown(int fingerId, Vec2 position);
  void FingerMove(int fingerId, Vec2 position);
  void FingerUp(int fingerId);
  void PressKey(Key key);
  // Text the keyboard typed (a window's text input, a page's key value), as UTF-8 and
  // as delivered: the game decides what is a letter of its language.
  void TypeText(std::string utf8);
  // Mouse wheel notches since the last frame: positive away from the player (scrolls up).
  void Wheel(float notches) { _pendingWheel += notches; }
  void SetScreenSize(int width, int height) {
    _screenW = width;
    _screenH = height;
  }
  // Negative or non-finite insets count as 0; insets that would leave no screen between
  // them are dropped whole (a page mid-rotation can report a stale set).
  void SetSafeInsets(SafeInsets insets);
  // Builds this frame's touches from what the backend fed since the last frame.
  void BeginFrame();

  // --- game side ---
  int TouchCount() const { return static_cast<int>(_touches.size()); }
  const Touch& GetTouch(int i) const { return _touches[static_cast<std::size_t>(i)]; }
  const std::vector<Touch>& Touches() const { return _touches; }
  // The primary pointer (the first finger, or the mouse) is held.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 MousePosition() const { return _mousePosition; }
  bool GetKeyDown(Key key) const;
  // Texts typed this frame, in order (desktop and browser keyboard play).
  const std::vector<std::string>& TypedText() const { return _typedThisFrame; }
  float WheelDelta() const { return _wheelThisFrame; }
  int ScreenWidth() const { return _screenW; }
  int ScreenHeight() const { return _screenH; }
  // As set, for the current screen size (see SetSafeInsets).
  SafeInsets GetSafeInsets() const;

 private:
  struct Finger {
    Vec2 position;
    Vec2 lastPosition;
    bool began = true;
    bool released = false;
  };
  std::map<int, Finger> _fingers;
  std::vector<Touch> _touches;
  std::vector<Key> _pendingKeys, _keysThisFrame;
  std::vector<std::string> _pendingText, _typedThisFrame;
  Vec2 _mousePosition;
  float _pendingWheel = 0.0f, _wheelThisFrame = 0.0f;
  bool _primaryHeld = false, _primaryDown = false, _primaryUp = false;
  int _primaryFinger = -1;
  int _screenW = 720, _screenH = 1280;
  SafeInsets _insets;
};

}  // namespace qb
