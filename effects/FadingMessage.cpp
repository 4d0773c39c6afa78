/*
 * Moves the node, lowers its opacity and destroys it when the opacity runs out, one step per fixed
 * update. The text's starting alpha sets the lifetime: 1.0 with a fading speed of 0.25 lasts four
 * steps.
 */
#include "effects/FadingMessage.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void FadingMessage::Awake() {
  _transform = &GetNode();
  _text = GetComponent<Text>();
  if (_text) _currentColor = _text->color;
}

void FadingMessage::FixedUpdate() {
  // A UI element is placed by its rectangle, not by its node's position.
  if (auto* rect = _transform->GetComponent<RectTransform>())
    rect->anchoredPosition += Vec2{_movingSpeed.x, _movingSpeed.y};
  else
    _transform->SetPosition(_transform->Position() + _movingSpeed);
  // The running opacity is kept here and not in the text, so the countdown also works without one.
  _currentColor.a = _currentColor.a - _fadingSpeed;
  if (_text) _text->color = Color{_currentColor.r, _currentColor.g, _currentColor.b, _currentColor.a};
  if (_currentColor.a <= 0.0f) GetEngine().Destroy(_transform);
}

}  // namespace qb
