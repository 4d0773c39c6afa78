/*
 * Redraws the caption from the stored level index, once in Init and again whenever the level index
 * or the language changes.
 */
#include "ui/LevelView.h"

#include <string>

#include "common/GlobalData.h"
#include "common/LevelFlow.h"
#include "platform/core/Services.h"
#include "platform/core/Strings.h"
#include "platform/ui/Graphic.h"

namespace qb {

void LevelView::Init() {
  UpdateView();
  _manager->OnLevelIndexChanged.Subscribe([this] { UpdateView(); });
  _languageListener = GetStrings().OnLanguageChanged.Subscribe([this] { UpdateView(); });
}

void LevelView::OnDestroy() {
  // The listener captures this view, so it must not outlive it; a zero handle means Init never
  // subscribed.
  if (_languageListener) GetStrings().OnLanguageChanged.Unsubscribe(_languageListener);
}

void LevelView::UpdateView() {
  const int index = GlobalData::CurrentLevelIndex(*GetServices().prefs);
  _levelText->text = GetStrings().Format("hud.level", {{"n", std::to_string(index + 1)}});
}

}  // namespace qb
