// The keyboard's focus ring: Tab and Shift+Tab (the keys FocusNext and FocusPrevious)
// walk it over the controls a finger could tap now (buttons and switches that are shown,
// usable and not covered, so under an open window only the window's), in reading order:
// rows from the top, left to right in a row. The ring is an outline drawn on a canvas of
// its own above everything, a white band inside a dark one, so it reads on the pale
// cards and the dark sky alike. A touch puts it away; a control that goes (a window
// closes over it, a level ends) takes the focus with it. What pressing the focused
// control does is the owner's call (`PressFocused`), so Enter and Space answer it first.
#pragma once

#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec4.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Image;

class KeyboardFocus : public Component {
 public:
  // Set by the builder: the ring's eight bars (the inner band's four, then the outer's),
  // each a child of this component's canvas node.
  std::vector<RectTransform*> bars;
  float gap = 6.0f;    // canvas units between the control's edge and the ring
  float inner = 8.0f;  // the white band
  float outer = 6.0f;  // the dark band around it
  Color innerColor = Color::White();
  Color outerColor = Color(0.08f, 0.09f, 0.17f, 1.0f);
  // Where the ring goes for a control drawn larger than it reads (the full-screen start
  // button rings its prompt).
  std::map<const Node*, const Node*> ringAround;

  void Update() override;

  // The controls the ring can visit now, in its order.
  std::vector<Node*> Focusable() const;
  // Moves to the next (+1) or the previous (-1) control, wrapping; the first Tab from
  // no focus goes to the first control (Shift+Tab to the last).
  void Move(int direction);
  // The focused control, or null; never one that has gone since (a window's control
  // destroyed at the end of the last frame).
  Node* Focused() const { return StillFocusable() ? _focused : nullptr; }
  // Presses the focused control as a tap would; false when nothing is focused.
  bool PressFocused();
  void Clear();
  // The box the ring is drawn around, in screen pixels.
  Rect FocusedScreenRect() const;

 private:
  bool StillFocusable() const;
  Rect RingRect(const Node* control) const;
  void Draw();
  Node* _focused = nullptr;
};

}  // namespace qb
