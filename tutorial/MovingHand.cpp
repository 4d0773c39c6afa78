/*
 * Adds a sine offset to the spot saved at first enabling, so the position is computed afresh each
 * frame and no drift builds up.
 */
#include "tutorial/MovingHand.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/MathF.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void MovingHand::OnEnable() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Each showing starts from the authored spot, wherever the last one ended.
  if (!_hasBase) _base = rt->anchoredPosition;
  _hasBase = true;
  rt->anchoredPosition = _base;
  _age = 0.0f;
}

void MovingHand::Update() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt || period <= 0.0f) return;
  if (reducedMotion && reducedMotion()) {
    rt->anchoredPosition = _base;
    return;
  }
  _age += GetTime().deltaTime;
  float phase = 2.0f * PI * _age / period;
  // Y runs at twice the rate of x: a quarter period in, x is at full amplitude while y is back at
  // zero.
  rt->anchoredPosition = {_base.x + amplitude.x * std::sin(phase), _base.y + amplitude.y * std::sin(2.0f * phase)};
}

}  // namespace qb
