/*
 * Grows and fades the node linearly over its duration, then holds it fully transparent; it does
 * not remove the node.
 */
#include "level/BurstEffect.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace qb {

void BurstEffect::Start() {
  if (!GetComponent<CanvasGroup>()) GetNode().AddComponent<CanvasGroup>();
}

void BurstEffect::Update() {
  _age += GetTime().deltaTime;
  // A duration of zero or less jumps straight to the end state.
  float t = duration > 0 ? _age / duration : 1.0f;
  if (t > 1.0f) t = 1.0f;
  float s = 1.0f + (endScale - 1.0f) * t;
  GetNode().SetLocalScale({s, s, 1.0f});
  if (auto* group = GetComponent<CanvasGroup>()) {
    group->alpha = 1.0f - t;
    group->blocksRaycasts = false;
  }
}

}  // namespace qb
