// A panel that slides in from an offset and back out over a fixed number of frames. A
// request while a slide runs is ignored, so a quick close during the slide-in leaves the
// panel shown. Sliding out ends with the node deactivated. Under reduced motion a slide
// takes no frames: the panel is where it goes at once, its completion in the same frame.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec2.h"

namespace qb {

class RectTransform;

class MovingAppearAnimation : public Component {
 public:
  // Authored.
  Vec2 _offset;  // from the shown position to the hidden one
  int _animationFrames = 0;
  bool _isShowed = false;
  // Optional: asked at each slide whether motion is to be kept down (the player's switch).
  std::function<bool()> reducedMotion;

  void Awake() override;

  void Show();
  void Hide();
  void ShowInstantly();
  void HideInstantly();

  bool IsShowed() const { return _isShowed; }
  bool IsTransition() const { return _isTransition; }

 private:
  Routine Move(Vec2 position, std::function<void()> callBack);
  void StopSlide();

  Vec2 _origPosition;  // the shown position; stays at (0, 0)
  RoutineHandle _animation = 0;
  RectTransform* _rect = nullptr;
  bool _isTransition = false;
};

}  // namespace qb
