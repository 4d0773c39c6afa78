/*
 * Shows the skip button after a retry and hides it at Init and on game start; a click requests a
 * rewarded ad, with the skip itself passed as a callback.
 */
#include "ui/SkipButtonView.h"

#include "ads/AdAdapterController.h"
#include "common/LevelFlow.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"

namespace qb {

// Call once, since each call subscribes the handlers again.
void SkipButtonView::Init() {
  SetShown(false);
  if (_manager) {
    _manager->OnGameStart.Subscribe([this] { SetShown(false); });
    _manager->OnRetry.Subscribe([this] { UpdateView(); });
  }
  if (_skipButton) _skipButton->onClick.Subscribe([this] { OnClick(); });
}

void SkipButtonView::UpdateView() { SetShown(true); }

void SkipButtonView::SetShown(bool shown) {
  if (_skipButton) _skipButton->GetNode().SetActive(shown);
}

bool SkipButtonView::IsShown() const { return _skipButton && _skipButton->GetNode().ActiveInHierarchy(); }

void SkipButtonView::OnClick() {
  // Without an adapter the click does nothing: no ad, no skip.
  if (_adAdapter) _adAdapter->TryShowRewardAd([this] { SkipLevel(); }, "skip_level", nullptr);
}

void SkipButtonView::SkipLevel() {
  if (_manager) _manager->CreateSkip();
}

}  // namespace qb
