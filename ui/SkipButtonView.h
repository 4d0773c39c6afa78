// The skip button: hidden at the start of every level, shown after a wrong answer. A
// watched rewarded ad skips the level.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class LevelFlow;
class AdAdapterController;
class Button;

class SkipButtonView : public Component {
 public:
  // Authored; all required (the scene builder checks them once).
  LevelFlow* _manager = nullptr;
  AdAdapterController* _adAdapter = nullptr;
  Button* _skipButton = nullptr;

  void Init();
  void OnClick();
  // The ad paid out.
  void SkipLevel();

  bool IsShown() const;

 private:
  void UpdateView();
  void SetShown(bool shown);
};

}  // namespace qb
