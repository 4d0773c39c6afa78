#include "tutorial/KeepClearOfButtons.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Require.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace qb {

namespace {

struct Span {
  float lo = 0, hi = 0;
};

bool Under(const Node& n, const Node& root) {
  for (const Node* p = &n; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

// The heights of [lo, hi] that no span covers, bottom first.
std::vector<Span> FreeBands(std::vector<Span> taken, float lo, float hi) {
  std::sort(taken.begin(), taken.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
  std::vector<Span> free;
  float y = lo;
  for (const Span& s : taken) {
    if (s.lo > y) free.push_back({y, std::min(s.lo, hi)});
    y = std::max(y, s.hi);
    if (y >= hi) break;
  }
  if (y < hi) free.push_back({y, hi});
  return free;
}

}  // namespace

void KeepClearOfButtons::Place() {
  QB_REQUIRE(panel, "KeepClearOfButtons.panel set by the scene builder");
  panel->anchoredPosition = {0.0f, 0.0f};
  panel->GetNode().SetLocalScale({1.0f, 1.0f, 1.0f});
  const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
  const auto* spot = GetComponent<RectTransform>();
  if (!canvas || !spot) return;
  const float k = canvas->ScaleFactor();
  const Rect safeUnits = canvas->SafeRect();
  const Rect safe{safeUnits.x * k, safeUnits.y * k, safeUnits.width * k, safeUnits.height * k};
  const Rect want = spot->ScreenRect();
  if (k <= 0.0f || want.width <= 0.0f || want.height <= 0.0f || safe.width <= 0.0f || safe.height <= 0.0f) return;

  // Screen pixels from here on. First the panel fits the safe area.
  float scale = std::min({1.0f, safe.width / want.width, safe.height / want.height});
  float w = want.width * scale, h = want.height * scale;
  const float cx = std::clamp(want.Center().x, safe.x + w * 0.5f, safe.x + safe.width - w * 0.5f);
  const float wantY = want.Center().y;

  // The buttons across the panel's column, each with its margin.
  const float gap = margin * k;
  std::vector<Span> taken;
  for (const Button* b : GetEngine().FindObjectsOfType<Button>()) {
    if (!b->Enabled() || Under(b->GetNode(), GetNode())) continue;
    const auto* rt = b->GetComponent<RectTransform>();
    if (!rt) continue;
    const Rect r = rt->ScreenRect();
    if (r.x - gap >= cx + w * 0.5f || r.x + r.width + gap <= cx - w * 0.5f) continue;
    taken.push_back({r.y - gap, r.y + r.height + gap});
  }
  const std::vector<Span> bands = FreeBands(taken, safe.y, safe.y + safe.height);

  // The band that holds the panel nearest its spot; else the tallest, the panel shrunk
  // to its height (a narrower panel crosses no button that the wider one did not).
  float cy = wantY, bestDistance = -1.0f;
  const Span* tallest = nullptr;
  for (const Span& band : bands) {
    if (!tallest || band.hi - band.lo > tallest->hi - tallest->lo) tallest = &band;
    if (band.hi - band.lo < h) continue;
    const float y = std::clamp(wantY, band.lo + h * 0.5f, band.hi - h * 0.5f);
    if (bestDistance < 0.0f || std::abs(y - wantY) < bestDistance) {
      bestDistance = std::abs(y - wantY);
      cy = y;
    }
  }
  if (bestDistance < 0.0f) {
    const float room = tallest ? tallest->hi - tallest->lo : 0.0f;
    scale *= room / h;
    cy = tallest ? (tallest->lo + tallest->hi) * 0.5f : wantY;
  }
  panel->anchoredPosition = {(cx - want.Center().x) / k, (cy - wantY) / k};
  panel->GetNode().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace qb
