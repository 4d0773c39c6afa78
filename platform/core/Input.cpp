/*
 * Collects raw finger, key, text and wheel events between frames and turns them into one
 * consistent picture per frame. The feeding calls only change the finger map and the pending
 * queues; BeginFrame then rebuilds the touch list, swaps the queues and works out the primary
 * pointer behind the mouse-style queries. Those queries read what the last BeginFrame left, so it
 * must run before the game reads input.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <cmath>

namespace qb {

void Input::SetSafeInsets(SafeInsets insets) {
  auto clean = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
  _insets = {clean(insets.left), clean(insets.bottom), clean(insets.right), clean(insets.top)};
}

SafeInsets Input::GetSafeInsets() const {
  const SafeInsets& i = _insets;
  // Checked on read, not when set, because the screen size is set separately. On a 720 pixel wide
  // screen, left 400 and right 320 reach 720, so all four insets come back as 0.
  if (i.left + i.right >= static_cast<float>(_screenW) || i.bottom + i.top >= static_cast<float>(_screenH)) return {};
  return i;
}

void Input::FingerDown(int fingerId, Vec2 position) {
  Finger f;
  f.position = f.lastPosition = position;
  _fingers[fingerId] = f;
}

void Input::FingerMove(int fingerId, Vec2 position) {
  auto it = _fingers.find(fingerId);
  if (it != _fingers.end()) it->second.position = position;
}

void Input::FingerUp(int fingerId) {
  auto it = _fingers.find(fingerId);
  if (it != _fingers.end()) it->second.released = true;
}

void Input::PressKey(Key key) { _pendingKeys.push_back(key); }

void Input::TypeText(std::string utf8) {
  if (!utf8.empty()) _pendingText.push_back(std::move(utf8));
}

void Input::BeginFrame() {
  _touches.clear();
  // The swap leaves last frame's keys in the pending list, so the clear must follow or they would
  // be reported again.
  _keysThisFrame.swap(_pendingKeys);
  _pendingKeys.clear();
  _typedThisFrame.swap(_pendingText);
  _pendingText.clear();
  _wheelThisFrame = _pendingWheel;
  _pendingWheel = 0.0f;
  bool wasHeld = _primaryHeld;
  _primaryDown = _primaryUp = false;

  for (auto it = _fingers.begin(); it != _fingers.end();) {
    Finger& f = it->second;
    Touch t;
    t.fingerId = it->first;
    t.position = f.position;
    t.deltaPosition = f.began ? Vec2{} : f.position - f.lastPosition;
    if (f.began) {
      t.phase = TouchPhase::Began;
    } else if (f.released) {
      t.phase = TouchPhase::Ended;
    } else {
      t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    _touches.push_back(t);
    // A finger that went down and up between two frames still shows as Began this
    // frame and Ended the next, so a quick tap is never lost.
    bool endNow = f.released && !f.began;
    f.began = false;
    f.lastPosition = f.position;
    if (endNow) {
      it = _fingers.erase(it);
    } else {
      ++it;
    }
  }

  // The primary pointer follows the lowest finger id on screen.
  if (_primaryFinger >= 0 &&
      !std::any_of(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == _primaryFinger; }))
    _primaryFinger = -1;
  // The map iterates by ascending id, so the front touch has the lowest. A primary still on screen
  // is kept even if a lower id lands later; a finger already down that takes over makes the button
  // held without a down.
  if (_primaryFinger < 0 && !_touches.empty()) _primaryFinger = _touches.front().fingerId;
  _primaryHeld = false;
  for (const Touch& t : _touches) {
    if (t.fingerId != _primaryFinger) continue;
    _mousePosition = t.position;
    _primaryHeld = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    if (t.phase == TouchPhase::Began) _primaryDown = true;
    if (t.phase == TouchPhase::Ended) _primaryUp = true;
  }
  if (wasHeld && !_primaryHeld && !_primaryUp) _primaryUp = true;
}

bool Input::GetMouseButton(int button) const { return button == 0 && _primaryHeld; }
bool Input::GetMouseButtonDown(int button) const { return button == 0 && _primaryDown; }
bool Input::GetMouseButtonUp(int button) const { return button == 0 && _primaryUp; }

bool Input::GetKeyDown(Key key) const {
  return std::find(_keysThisFrame.begin(), _keysThisFrame.end(), key) != _keysThisFrame.end();
}

}  // namespace qb
