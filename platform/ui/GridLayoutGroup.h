// Arranges the active children of a UI node in a grid of equal cells: rows filled left
// to right from the top, within the node's rectangle minus its padding, the whole block
// aligned as asked. It places the children after every frame's updates while enabled
// (and at once through Arrange), so a disabled arranger leaves them where it put them.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace qb {

class GridLayoutGroup : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  enum class Alignment { UpperLeft, UpperCenter, MiddleCenter };

  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing;
  Padding padding;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  Alignment childAlignment = Alignment::UpperLeft;

  void LateUpdate() override { Arrange(); }
  // Places the children now.
  void Arrange();
  // Columns the grid uses for n children in the current rectangle.
  int Columns(int n) const;
};

}  // namespace qb
