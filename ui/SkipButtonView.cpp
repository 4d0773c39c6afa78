/*
 * Ties the skip button to the level flow's events: a game start hides it, a retry shows it, and a
 * click requests a rewarded ad whose callback creates the skip.
 */
#include "ui/SkipButtonView.h"

#include "ads/AdAdapterController.h"
#include "common/LevelFlow.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"

namespace qb {

// Call once: no handles are kept, so a second call would subscribe every listener again.
void SkipButtonView::Init() {
  SetShown(false);
  _manager->OnGameStart.Subscribe([this] { SetShown(false); });
  _manager->OnRetry.Subscribe([this] { UpdateView(); });
  _skipButton->onClick.Subscribe([this] { OnClick(); });
}

void SkipButtonView::UpdateView() { SetShown(true); }

void SkipButtonView::SetShown(bool shown) { _skipButton->GetNode().SetActive(shown); }

bool SkipButtonView::IsShown() const { return _skipButton->GetNode().ActiveInHierarchy(); }

void SkipButtonView::OnClick() {
  _adAdapter->TryShowRewardAd([this] { SkipLevel(); }, "skip_level", nullptr);
}

void SkipButtonView::SkipLevel() { _manager->CreateSkip(); }

}  // namespace qb
