#include "ui/RestoreMeterView.h"

#include <algorithm>

#include "common/LevelFlow.h"
#include "economy/BonusesController.h"
#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void RestoreMeterView::Start() {
  SetShown(false);
  _manager->OnGameStart.Subscribe([this] {
    SetShown(false);
    Bind();
  });
  _manager->OnGameEnd.Subscribe([this](bool) { SetShown(false); });
  _playStarted->Subscribe([this] { SetShown(true); });
  // The first level may have started before this view did.
  Bind();
}

void RestoreMeterView::Bind() {
  const int binding = ++_binding;
  SetShare(0.0f);
  Event<float>* restored = _restoreSource();
  if (!restored) return;
  // The previous object's event goes with that object; its last reports, if any, are
  // not this level's.
  restored->Subscribe([this, binding](float share) {
    if (binding == _binding) SetShare(share);
  });
}

void RestoreMeterView::SetShare(float share) {
  _share = std::clamp(share, 0.0f, 1.0f);
  Redraw();
}

bool RestoreMeterView::DoubleHolds() const {
  // The same single-precision test as the level result's, so exactly half still doubles.
  const float remaining = 1.0f - _share;
  return remaining >= _doubleWhileRemaining && !(_bonuses && _bonuses->BonusesIsSed());
}

void RestoreMeterView::SetShown(bool shown) { _bar->SetActive(shown); }

bool RestoreMeterView::IsShown() const { return _bar->ActiveInHierarchy(); }

// A hint can be used at any moment, not only at a strike.
void RestoreMeterView::LateUpdate() { Redraw(); }

void RestoreMeterView::Redraw() {
  const bool doubled = DoubleHolds();
  _fill->anchorMax.x = _share;
  // An empty track shows no sliver of fill.
  if (_fill->GetNode().ActiveSelf() != (_share > 0.0f)) _fill->GetNode().SetActive(_share > 0.0f);
  _fillImage->color = doubled ? _doubleFillColor : _fillColor;
  if (_doubleMark->ActiveSelf() != doubled) _doubleMark->SetActive(doubled);
}

}  // namespace qb
