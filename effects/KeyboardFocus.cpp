/*
 * Answers every question about focus from a freshly built list of usable controls and draws the
 * ring from eight stretched bars. Collect gathers candidates under each canvas, Reachable keeps
 * those a raycast can hit, and Focusable sorts them into rows. Move, PressFocused and Update all
 * go through that list, so `_focused` is followed only once it has been found there again. Draw
 * relies on this and makes no such check of its own.
 */
#include "effects/KeyboardFocus.h"

#include <algorithm>
#include <cstddef>

#include "effects/ToggleSwitchable.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace qb {

namespace {

// A control a finger could tap now: shown, usable, and the top-most thing at its middle
// (an open window's backdrop covers what is beneath it).
bool Reachable(Engine& engine, const EventSystem* events, const Node& control) {
  // Collect looks no higher than the canvas node, so an inactive ancestor of the canvas is caught
  // here.
  if (!control.ActiveInHierarchy()) return false;
  const auto* rect = control.GetComponent<RectTransform>();
  if (!rect || !events) return false;
  const Rect r = rect->ScreenRect();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return false;
  const Graphic* hit = events->Raycast(engine, r.Center());
  // The hit may be a label or icon inside the control, so climbing the parents accepts a
  // descendant too. A hit on something else, such as a covering window, runs out of parents and
  // fails.
  for (const Node* n = hit ? &hit->GetNode() : nullptr; n; n = n->Parent())
    if (n == &control) return true;
  return false;
}

bool IsControl(const Node& n) {
  // A Button decides alone: with an unusable one the node is no control, even if it also carries a
  // switch. PressFocused tests the two in the same order.
  if (const auto* b = n.GetComponent<Button>()) return b->interactable && b->Enabled();
  const auto* t = n.GetComponent<ToggleSwitchable>();
  return t && t->Enabled();
}

void Collect(Node& n, std::vector<Node*>& out) {
  // An inactive node hides its whole subtree, so the walk stops here.
  if (!n.ActiveSelf()) return;
  if (IsControl(n)) out.push_back(&n);
  for (Node* c : n.Children()) Collect(*c, out);
}

}  // namespace

std::vector<Node*> KeyboardFocus::Focusable() const {
  Engine& engine = GetEngine();
  const EventSystem* events = engine.GetModule<EventSystem>();
  std::vector<Node*> all;
  std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
  for (Canvas* c : canvases) Collect(c->GetNode(), all);
  struct Placed {
    Node* node;
    Rect rect;
  };
  std::vector<Placed> placed;
  for (Node* n : all)
    if (Reachable(engine, events, *n)) placed.push_back({n, RingRect(n)});
  // Reading order of what the ring goes around: by the top edge, a row being the
  // controls whose middles stand level with the first of them; left to right in a row.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.rect.y + a.rect.height > b.rect.y + b.rect.height; });
  std::vector<Node*> out;
  for (std::size_t i = 0; i < placed.size();) {
    // With y growing upwards, if the first control spans y 100 to 140, one whose middle is at 120
    // joins its row and one at 90 starts the next. `first` refers into the vector, so it must not
    // be read once the sort below has reordered the row.
    const Rect& first = placed[i].rect;
    std::size_t j = i + 1;
    while (j < placed.size() && placed[j].rect.Center().y >= first.y && placed[j].rect.Center().y <= first.y + first.height) ++j;
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(i), placed.begin() + static_cast<std::ptrdiff_t>(j),
                     [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
    for (std::size_t k = i; k < j; ++k) out.push_back(placed[k].node);
    i = j;
  }
  return out;
}

void KeyboardFocus::Move(int direction) {
  const std::vector<Node*> order = Focusable();
  if (order.empty()) {
    Clear();
    return;
  }
  const auto at = std::find(order.begin(), order.end(), _focused);
  const int n = static_cast<int>(order.size());
  int next;
  if (at == order.end()) {
    next = direction >= 0 ? 0 : n - 1;
  } else {
    // The extra `+ n` keeps the index from going negative: with three controls, stepping back from
    // 0 gives (-1 % 3 + 3) % 3 = 2.
    next = ((static_cast<int>(at - order.begin()) + (direction >= 0 ? 1 : -1)) % n + n) % n;
  }
  _focused = order[static_cast<std::size_t>(next)];
  Draw();
}

bool KeyboardFocus::PressFocused() {
  // The control may have been covered or destroyed since the last Update, so it is checked again
  // before the press.
  if (!StillFocusable()) {
    Clear();
    return false;
  }
  Node* pressed = _focused;
  if (auto* b = pressed->GetComponent<Button>()) {
    b->Click();
  } else if (auto* t = pressed->GetComponent<ToggleSwitchable>()) {
    t->OnPointerClick(PointerEventData{});
  }
  return true;
}

void KeyboardFocus::Clear() {
  _focused = nullptr;
  Draw();
}

bool KeyboardFocus::StillFocusable() const {
  if (!_focused) return false;
  const std::vector<Node*> order = Focusable();
  // Compares addresses only, so a pointer to a node that is gone is not followed. Each call
  // repeats the whole search, raycasts included.
  return std::find(order.begin(), order.end(), _focused) != order.end();
}

Rect KeyboardFocus::RingRect(const Node* control) const {
  const Node* shown = control;
  if (auto it = ringAround.find(control); it != ringAround.end() && it->second) shown = it->second;
  const auto* rect = shown->GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : Rect{};
}

Rect KeyboardFocus::FocusedScreenRect() const {
  const Node* focused = Focused();
  return focused ? RingRect(focused) : Rect{};
}

void KeyboardFocus::Update() {
  const Input& input = GetInput();
  // A finger or the mouse means the player has left the keyboard.
  for (const Touch& t : input.Touches())
    if (t.phase == TouchPhase::Began) _focused = nullptr;
  // Keys come after touches, so a Tab in the frame a touch begins starts again from the first
  // control.
  if (input.GetKeyDown(Key::FocusNext)) Move(+1);
  if (input.GetKeyDown(Key::FocusPrevious)) Move(-1);
  if (_focused && !StillFocusable()) _focused = nullptr;
  Draw();
}

void KeyboardFocus::Draw() {
  const auto* canvas = GetNode().GetComponent<Canvas>();
  const float k = canvas ? canvas->ScaleFactor() : 1.0f;
  // The scale is a divisor below and the bars are indexed 0 to 7, so neither may be wrong once
  // drawing starts.
  const bool shown = _focused != nullptr && k > 0.0f && bars.size() == 8;
  for (RectTransform* bar : bars)
    if (bar->GetNode().ActiveSelf() != shown) bar->GetNode().SetActive(shown);
  if (!shown) return;
  const Rect s = RingRect(_focused);  // Update has just checked it is still there
  const Rect r{s.x / k, s.y / k, s.width / k, s.height / k};
  for (int band = 0; band < 2; ++band) {
    // With the default sizes the inner band starts 6 units out and is 8 wide; the outer starts at
    // 14 and is 6 wide. Around a box from x 50 to 150 they span 36 to 164 and 30 to 170.
    const float a = gap + (band == 0 ? 0.0f : inner), w = band == 0 ? inner : outer;
    const float x0 = r.x - a - w, y0 = r.y - a - w, x1 = r.x + r.width + a, y1 = r.y + r.height + a;
    const float longX = r.width + 2 * (a + w), longY = r.height + 2 * (a + w);
    const Rect sides[4] = {{x0, y1, longX, w}, {x0, y0, longX, w}, {x0, y0, w, longY}, {x1, y0, w, longY}};
    for (int i = 0; i < 4; ++i) {
      RectTransform* bar = bars[static_cast<std::size_t>(band * 4 + i)];
      // Anchoring at the bottom-left corner makes the position and size below plain canvas
      // coordinates.
      bar->anchorMin = bar->anchorMax = bar->pivot = {0.0f, 0.0f};
      bar->anchoredPosition = {sides[i].x, sides[i].y};
      bar->sizeDelta = {sides[i].width, sides[i].height};
    }
  }
}

}  // namespace qb
