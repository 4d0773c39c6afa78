/*
 * Show and Hide each jump the panel to the start of its path and run Move as a coroutine, whose
 * callback settles the two state flags at the end.
 */
#include "effects/MovingAppearAnimation.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void MovingAppearAnimation::Awake() {
  char line[64];
  std::snprintf(line, sizeof line, "(%g, %g)", _origPosition.x, _origPosition.y);
  Log(line);
}

void MovingAppearAnimation::Show() {
  _rect = GetNode().GetComponent<RectTransform>();
  if (_isShowed || _isTransition) return;
  _isTransition = true;
  GetNode().SetActive(true);
  // Move derives its step from where the panel stands, so it must first stand at the hidden end.
  HideInstantly();
  _animation = StartCoroutine(Move(_origPosition, [this] {
    _isTransition = false;
    _isShowed = true;
  }));
  // A slide of no frames finishes inside StartCoroutine.
  if (!GetEngine().IsRoutineRunning(_animation)) _animation = 0;
}

void MovingAppearAnimation::Hide() {
  _rect = GetNode().GetComponent<RectTransform>();
  if (!_isShowed || _isTransition) return;
  GetNode().SetActive(true);
  _isTransition = true;
  ShowInstantly();
  _animation = StartCoroutine(Move(_origPosition + _offset, [this] {
    GetNode().SetActive(false);
    _isShowed = false;
    HideInstantly();
    _isTransition = false;
  }));
  // When Move finishes at once, its own reset of `_animation` comes before this assignment, so the
  // stale handle is cleared again.
  if (!GetEngine().IsRoutineRunning(_animation)) _animation = 0;
}

void MovingAppearAnimation::StopSlide() {
  if (_animation) StopCoroutine(_animation);
  _animation = 0;
}

void MovingAppearAnimation::HideInstantly() {
  StopSlide();
  if (_rect) _rect->anchoredPosition = _origPosition + _offset;
}

void MovingAppearAnimation::ShowInstantly() {
  StopSlide();
  if (_rect) _rect->anchoredPosition = _origPosition;
}

Routine MovingAppearAnimation::Move(Vec2 position, std::function<void()> callBack) {
  const int frames = reducedMotion && reducedMotion() ? 0 : _animationFrames;
  if (_rect && frames > 0) {
    // From (0, -600) to (0, 0) in 20 frames, the step is (0, 30).
    const Vec2 step = (position - _rect->anchoredPosition) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
      _rect->anchoredPosition += step;
      co_await NextFrame{};
    }
  }
  // Removes the rounding error the steps add up, and does the whole move when there are no frames.
  if (_rect) _rect->anchoredPosition = position;
  // Must precede the callback: Hide's calls HideInstantly, whose StopSlide would otherwise stop
  // this very coroutine.
  _animation = 0;
  if (callBack) callBack();
}

}  // namespace qb
