/*
 * Walks from the graphic's own node to the root: group alphas multiply, so 0.5 inside 0.5 gives
 * 0.25, while a single group with blocksRaycasts off refuses touches.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace qb {

float Graphic::EffectiveAlpha() const {
  float a = 1.0f;
  for (const Node* n = &GetNode(); n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>()) a *= g->alpha;
  return a;
}

bool Graphic::ReceivesTouches() const {
  for (const Node* n = &GetNode(); n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>())
      if (!g->blocksRaycasts) return false;
  return true;
}

}  // namespace qb
