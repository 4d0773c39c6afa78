/*
 * Turns touches into pointer events. The canvases are flattened into one bottom-to-top list of
 * graphics, the hit test walks that list backwards, and the graphic it finds is resolved to the
 * nearest node upwards that has a handler. That node is remembered per finger from touch-down to
 * release, so the up and exit events go to the node that got the down event even if the finger has
 * moved elsewhere.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace qb {

namespace {

// A node's graphics come before those of its children, so children draw above their parent and
// later siblings above earlier ones. An inactive node leaves out its whole subtree.
void CollectGraphics(Node& n, std::vector<Graphic*>& out) {
  if (!n.ActiveSelf()) return;
  for (auto* g : n.GetComponents<Graphic>())
    if (g->Enabled()) out.push_back(g);
  for (Node* c : n.Children()) CollectGraphics(*c, out);
}

std::vector<PointerHandler*> HandlersOf(Node& n) {
  std::vector<PointerHandler*> out;
  for (const auto& c : n.Components())
    if (c->IsActiveAndEnabled())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
  return out;
}

// The touched node or its nearest ancestor with a handler.
Node* HandlerTarget(Node* n) {
  for (; n; n = n->Parent())
    if (!HandlersOf(*n).empty()) return n;
  return nullptr;
}

// Compares addresses while walking down from the roots and reads the target only once it is found,
// so a remembered pointer to a node that has since gone is not dereferenced.
bool StillInScene(Engine& engine, const Node* target) {
  std::vector<Node*> stack = engine.Roots();
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n == target) return !n->IsDestroyed();
    for (Node* c : n->Children()) stack.push_back(c);
  }
  return false;
}

}  // namespace

std::vector<Graphic*> EventSystem::DrawOrder(Engine& engine) {
  std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
  // The stable sort keeps canvases with equal sortingOrder in the order the engine listed them.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> out;
  for (Canvas* c : canvases) CollectGraphics(c->GetNode(), out);
  return out;
}

Graphic* EventSystem::Raycast(Engine& engine, Vec2 p) const {
  std::vector<Graphic*> order = DrawOrder(engine);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget || !g->ReceivesTouches()) continue;
    auto* rt = g->GetNode().GetComponent<RectTransform>();
    if (rt && rt->ScreenRect().Contains(p)) return g;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(Engine& engine, int fingerId) const {
  const Input& in = engine.GetInput();
  if (fingerId < 0) {
    if (in.TouchCount() == 0 && !in.GetMouseButton(0)) return Raycast(engine, in.MousePosition()) != nullptr;
    fingerId = in.TouchCount() > 0 ? in.GetTouch(0).fingerId : 0;
  }
  for (const Touch& t : in.Touches())
    if (t.fingerId == fingerId) return Raycast(engine, t.position) != nullptr;
  return false;
}

void EventSystem::ProcessInput(Engine& engine) {
  const Input& in = engine.GetInput();
  for (const Touch& t : in.Touches()) {
    PointerEventData data{t.fingerId, t.position};
    if (t.phase == TouchPhase::Began) {
      Graphic* hit = Raycast(engine, t.position);
      Node* target = hit ? HandlerTarget(&hit->GetNode()) : nullptr;
      // Stored even when nothing was hit, which replaces an older press under the same finger id.
      _presses[t.fingerId] = Press{target};
      if (target) {
        for (PointerHandler* h : HandlersOf(*target)) h->OnPointerEnter(data);
        for (PointerHandler* h : HandlersOf(*target)) h->OnPointerDown(data);
      }
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      auto it = _presses.find(t.fingerId);
      if (it == _presses.end()) continue;
      Node* pressed = it->second.target;
      _presses.erase(it);
      if (!pressed || !StillInScene(engine, pressed)) continue;
      for (PointerHandler* h : HandlersOf(*pressed)) h->OnPointerUp(data);
      Graphic* hit = Raycast(engine, t.position);
      Node* over = hit ? HandlerTarget(&hit->GetNode()) : nullptr;
      // A canceled touch, or one released over a different target, gets up and exit but no click.
      if (over == pressed && t.phase == TouchPhase::Ended)
        for (PointerHandler* h : HandlersOf(*pressed)) h->OnPointerClick(data);
      // The up and click handlers may have removed the node, so it is looked up again before exit
      // is sent.
      if (StillInScene(engine, pressed))
        for (PointerHandler* h : HandlersOf(*pressed)) h->OnPointerExit(data);
    }
  }
}

}  // namespace qb
