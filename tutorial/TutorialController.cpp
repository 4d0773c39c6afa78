/*
 * Runs the guide as a chain: Init starts the hand coroutine and listens for restoration progress,
 * OnPointRestore starts the typing hint, and the end of that hint calls StartNextStage, which
 * hands over to CheckNext on word changes. Both event handlers do nothing while _isActivated is
 * false. Activation hides the letters and the bonuses; the letters come back after the hint, while
 * nothing here shows the bonuses again.
 */
#include "tutorial/TutorialController.h"

#include "common/GlobalData.h"
#include "common/Highlightable.h"
#include "common/LevelFlow.h"
#include "deformation/DeformationControl.h"
#include "deformation/TestDeform.h"
#include "hammer/HammerEffectController.h"
#include "hammer/PlayerCameraMovement.h"
#include "hammer/TouchCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Require.h"

namespace qb {

void TutorialController::Init() {
  PlayerPrefs& prefs = *GetServices().prefs;
  // Once the flag is stored, later calls leave here, before a second onRestore handler could be
  // added.
  if (GlobalData::TutorialCompleted(prefs)) return;
  ActivateTutorial();
  // Stored at once, so quitting mid-guide does not bring it back.
  GlobalData::SetTutorialCompleted(prefs, true);
  DeformationControl* deform = _testDeform ? _testDeform->Deform() : nullptr;
  if (deform) deform->onRestore.Subscribe([this](float progress) { OnPointRestore(progress); });
}

void TutorialController::ActivateTutorial() {
  _isActivated = true;
  SetShown(_lettersUI, false);
  SetShown(_bonuses, false);
  StartCoroutine(ShowHandGuide());
}

Routine TutorialController::ShowHandGuide() {
  SetShown(_movingHandEffect, true);
  const float t0 = GetTime().time;
  TouchCollider* touch = _movingHandEffect ? _movingHandEffect->GetComponent<TouchCollider>() : nullptr;
  while (true) {
    // Checked once a frame; without a TouchCollider only the time limit ends the hand.
    if (GetTime().time >= t0 + HAND_SECONDS || (touch && touch->IsTouching())) {
      SetShown(_movingHandEffect, false);
      co_return;
    }
    co_await NextFrame{};
  }
}

void TutorialController::OnPointRestore(float progress) {
  // With the default threshold, 0.49 is ignored and 0.5 passes. Stage becomes 1 before the
  // coroutine starts, so a later 0.6 cannot start a second hint.
  if (!_isActivated || progress < _restoreProgress || stage != 0) return;
  stage = 1;
  StartCoroutine(ShowTypeWordGuide());
}

Routine TutorialController::ShowTypeWordGuide() {
  if (_hammerEffectController) {
    _hammerEffectController->IsStopped = true;
    _hammerEffectController->ResetLookPoint();
  }
  if (_cameraMovementController) _cameraMovementController->IsBlocked = true;
  SetShown(_typeWordGuide, true);
  co_await WaitSeconds{TYPE_HINT_SECONDS};
  SetShown(_typeWordGuide, false);
  SetShown(_lettersUI, true);
  if (_hammerEffectController) {
    _hammerEffectController->IsBlocked = false;
    _hammerEffectController->IsStopped = false;
  }
  if (_cameraMovementController) _cameraMovementController->IsBlocked = false;
  StartNextStage();
}

void TutorialController::StartNextStage() {
  QB_REQUIRE(_manager, "TutorialController._manager set by the scene builder");
  _currentWaitingLetterButton = _manager->GetNextCorrectLetter();
  if (_currentWaitingLetterButton) _currentWaitingLetterButton->SetHighlight(true);
  // One subscription serves all the letters; a repeat call must not add another, or CheckNext
  // would run twice per change.
  if (!_followingWord) _manager->OnWordChanged.Subscribe([this] { CheckNext(); });
  _followingWord = true;
}

void TutorialController::CheckNext() {
  QB_REQUIRE(_manager, "TutorialController._manager set by the scene builder");
  if (!_isActivated) return;
  // Cleared before the word is tested, so a wrong letter leaves no key lit.
  if (_currentWaitingLetterButton) _currentWaitingLetterButton->SetHighlight(false);
  bool completed = false;
  if (!_manager->WordIsCorrect(completed)) return;  // no highlight until the word is right again
  if (completed) {
    // The subscription stays in place, so this flag is what makes later word changes return early.
    _isActivated = false;
    _currentWaitingLetterButton = nullptr;
    return;
  }
  _currentWaitingLetterButton = _manager->GetNextCorrectLetter();
  if (_currentWaitingLetterButton) _currentWaitingLetterButton->SetHighlight(true);
}

void TutorialController::SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace qb
