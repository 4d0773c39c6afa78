/*
 * Places children row by row by overwriting their anchors, size and position. Arrange gets the
 * column count from Columns, derives the rows from it, measures the whole block to align it, and
 * then computes each cell from the child's index.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace qb {

namespace {
// Inactive children and those without a RectTransform take no cell, so they leave no gap in the
// grid.
std::vector<RectTransform*> LaidOutChildren(const Node& node) {
  std::vector<RectTransform*> out;
  for (Node* c : node.Children())
    if (c->ActiveSelf())
      if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}
}  // namespace

int GridLayoutGroup::Columns(int n) const {
  if (n <= 0) return 1;
  switch (constraint) {
    case Constraint::FixedColumnCount: return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up so that no child is left over: 7 children in 3 rows give (7 + 2) / 3 = 3
      // columns.
      return std::max(1, (n + rows - 1) / rows);
    }
    case Constraint::Flexible:
    default: {
      auto* rt = GetNode().GetComponent<RectTransform>();
      const float width = rt ? rt->LayoutRect().width - padding.left - padding.right : cellSize.x;
      const float per = cellSize.x + spacing.x;
      // The last column has no spacing after it, so one spacing is added to the width first: with
      // cells of 100, spacing 10 and width 320, 330 / 110 gives 3 columns. A step of zero or less
      // cannot be divided by, so all children go in one row.
      const int fit = per > 0 ? static_cast<int>(std::floor((width + spacing.x) / per)) : n;
      return std::clamp(fit, 1, n);
    }
  }
}

void GridLayoutGroup::Arrange() {
  auto* self = GetNode().GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> children = LaidOutChildren(GetNode());
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int columns = Columns(n);
  const int rows = (n + columns - 1) / columns;
  const Rect r = self->LayoutRect();
  const float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  float left = padding.left;  // from the node's left edge
  float top = padding.top;    // from the node's top edge, downwards
  if (childAlignment != Alignment::UpperLeft) left += (innerW - blockW) * 0.5f;
  if (childAlignment == Alignment::MiddleCenter) top += (innerH - blockH) * 0.5f;
  for (int i = 0; i < n; ++i) {
    const int row = i / columns, col = i % columns;
    RectTransform* c = children[static_cast<std::size_t>(i)];
    // Anchored at the top-left corner, so the cell positions do not depend on the
    // child's own anchors.
    c->anchorMin = c->anchorMax = Vec2{0.0f, 1.0f};
    c->sizeDelta = cellSize;
    const float x = left + col * (cellSize.x + spacing.x);
    const float y = top + row * (cellSize.y + spacing.y);
    // Offsets by the pivot so that the cell's corner lands at x, y whatever the pivot is; y is
    // negated because rows count downwards while canvas y goes up. A 100-unit cell at x 110, y 0
    // with a centred pivot gets (160, -50).
    c->anchoredPosition = Vec2{x + cellSize.x * c->pivot.x, -(y + cellSize.y * (1.0f - c->pivot.y))};
  }
}

}  // namespace qb
