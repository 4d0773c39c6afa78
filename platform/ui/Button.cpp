/*
 * Sends touch clicks and direct calls through the same check before raising onClick. One
 * CanvasGroup with interactable off, on this node or an ancestor, is enough to swallow the click.
 */
#include "platform/ui/Button.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace qb {

namespace {
bool GroupsInteractable(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>())
      if (!g->interactable) return false;
  return true;
}
}  // namespace

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled() || !GroupsInteractable(GetNode())) return;
  onClick.Raise();
}

}  // namespace qb
