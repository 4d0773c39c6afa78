// The first-level guide against a real level controller: the hand stage, the word hint
// at half restoration (exactly once), the highlighted next key while typing, and that
// it never runs twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../hammer/StrikeFixture.h"
#include "common/GlobalData.h"
#include "hammer/PlayerCameraMovement.h"
#include "hammer/TouchCollider.h"
#include "level/ButtonLetter.h"
#include "level/ButtonTapTopPlay.h"
#include "level/EndGameController.h"
#include "level/InputFieldRenderController.h"
#include "level/QuorbleManager.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/level/QuietCollaborators.h"
#include "tutorial/MovingHand.h"
#include "tutorial/TutorialController.h"

using namespace qb;
using namespace qb::testing;

namespace {

struct TutorialStage : StrikeStage {
  MemoryPrefs prefs;
  QuorbleManager* manager = nullptr;
  TutorialController* tutorial = nullptr;
  PlayerCameraMovement* camera = nullptr;
  Node* hand = nullptr;
  Node* hint = nullptr;
  Node* letters = nullptr;
  Node* bonuses = nullptr;

  explicit TutorialStage(const std::string& word = "CAT") {
    e.GetServices().prefs = &prefs;
    e.BeginBuild();
    Node& pivot = e.CreateNode("pivot");
    letters = &e.CreateNode("letters");
    bonuses = &e.CreateNode("bonuses");
    hand = &e.CreateNode("hand");
    hand->AddComponent<TouchCollider>();
    hand->SetActive(false);
    hint = &e.CreateNode("hint");
    hint->SetActive(false);
    camera = &e.CreateNode("viewRig").AddComponent<PlayerCameraMovement>();
    Node& m = e.CreateNode("manager");
    manager = &m.AddComponent<QuorbleManager>();
    QuorbleDataObject level;
    level.resultWord = word;
    level.model = MakeModelTemplate("Sphere", SphereBake(), tuning);
    manager->levels = {level};
    manager->pointPivotObject = &pivot;
    for (int i = 0; i < 8; ++i) {
      Node& k = letters->CreateChild("key" + std::to_string(i));
      auto& key = k.AddComponent<ButtonLetter>();
      key.bttnText = &k.AddComponent<Text>();  // the controller finds keys by their label
      manager->lettersButtons.push_back(&key);
    }
    manager->_deform = strike;
    manager->_hammerEffectController = controller;
    manager->_cameraMovementController = camera;
    manager->_lettersUI = letters;
    manager->_bonuses = bonuses;
    // The rest of the level screen the controller is built with; the guide does not use it.
    manager->_menuUI = &e.CreateNode("menu");
    Node& start = e.CreateNode("start");
    manager->buttonTapTopPlay = &start.AddComponent<Button>();
    start.AddComponent<ButtonTapTopPlay>();
    auto& row = e.CreateNode("answerRow").AddComponent<InputFieldRenderController>();
    row._manager = manager;
    manager->_inputFieldRenderController = &row;
    auto& result = e.CreateNode("result").AddComponent<EndGameController>();
    result._manager = manager;
    manager->_endGameController = &result;
    tutorial = &e.CreateNode("tutorial").AddComponent<TutorialController>();
    tutorial->_testDeform = strike;
    tutorial->_movingHandEffect = hand;
    tutorial->_lettersUI = letters;
    tutorial->_typeWordGuide = hint;
    tutorial->_bonuses = bonuses;
    tutorial->_manager = manager;
    tutorial->_hammerEffectController = controller;
    tutorial->_cameraMovementController = camera;
    manager->_tutorialController = tutorial;
    qb::test::AddQuietCollaborators(e, *manager);
    e.EndBuild();
    Frame();  // the controller builds the level
    deform = strike->Deform();
  }

  // What the start tap does before it calls the guide.
  void StartTap() {
    // The keys and bonuses are shown before Init, since a guide that starts hides them again. When
    // it does not start, they simply stay visible.
    letters->SetActive(true);
    bonuses->SetActive(true);
    manager->UnlockInput();
    tutorial->Init();
  }

  void Type(char letter) {
    for (ButtonLetter* key : manager->lettersButtons)
      if (key->GetNode().ActiveSelf() && key->Value() == Letter{static_cast<char32_t>(letter)}) {
        manager->actionButtonClick.Raise(key->Index());
        return;
      }
    ADD_FAILURE() << "no shown key " << letter;
  }

  std::string Highlighted() const {
    std::string out;
    for (ButtonLetter* key : manager->lettersButtons)
      if (key->IsHighlighted()) out += Utf8Of(key->Value());
    return out;
  }

  void WaitSeconds(float seconds) {
    // Waits in game time by running frames. The small margin keeps a sum of frame steps that ends
    // a rounding error short of the target from costing one extra frame.
    double until = e.GetTime().timeExact + seconds;
    while (e.GetTime().timeExact + 1e-9 < until) Frame();
  }
};

}  // namespace

TEST(Tutorial, FreshInstallShowsTheHandForThreeSecondsAndHidesTheKeyboard) {
  TutorialStage s;
  EXPECT_FALSE(GlobalData::TutorialCompleted(s.prefs));
  s.StartTap();
  EXPECT_TRUE(s.tutorial->IsActivated());
  EXPECT_TRUE(GlobalData::TutorialCompleted(s.prefs));  // stored the moment it starts
  EXPECT_TRUE(s.hand->ActiveSelf());
  EXPECT_FALSE(s.letters->ActiveSelf());
  EXPECT_FALSE(s.bonuses->ActiveSelf());
  s.WaitSeconds(2.9f);
  EXPECT_TRUE(s.hand->ActiveSelf());
  // The two waits bracket the limit: the hand is still there after 2.9 seconds and gone at 3.0.
  s.WaitSeconds(0.1f);
  EXPECT_FALSE(s.hand->ActiveSelf());
  // The hand running out does not move the guide on; the stage changes on the restore report.
  EXPECT_EQ(s.tutorial->Stage(), 0);
}

TEST(Tutorial, TouchOnTheHandHidesItEarly) {
  TutorialStage s;
  s.StartTap();
  s.Frames(10);
  // Calls the touch handler directly, long before the three seconds are over; one frame later the
  // hand must be gone.
  s.hand->GetComponent<TouchCollider>()->OnPointDown();
  s.Frame();
  EXPECT_FALSE(s.hand->ActiveSelf());
}

TEST(Tutorial, WordHintStartsOnceAtHalfRestorationAndHoldsTheHammerAndCamera) {
  TutorialStage s;
  s.StartTap();
  // 0.49 and 0.5 pin the threshold from both sides and show that exactly half is enough.
  s.deform->onRestore.Raise(0.49f);
  EXPECT_EQ(s.tutorial->Stage(), 0);
  EXPECT_FALSE(s.hint->ActiveSelf());
  // Moves the target away from the rest position first, so that the comparison with the original
  // position below shows a real return.
  s.controller->SetLookPoint(Quat::Euler(0, 0, 0), {0, 0, 3}, false);  // the hammer was aiming somewhere
  s.deform->onRestore.Raise(0.5f);
  EXPECT_EQ(s.tutorial->Stage(), 1);
  EXPECT_TRUE(s.hint->ActiveSelf());
  EXPECT_TRUE(s.controller->IsStopped);
  EXPECT_EQ(s.controller->TargetPosition(), s.controller->OriginalPosition());
  EXPECT_TRUE(s.camera->IsBlocked);
  s.deform->onRestore.Raise(0.8f);  // later reports start nothing more
  s.WaitSeconds(2.9f);
  EXPECT_TRUE(s.hint->ActiveSelf());
  EXPECT_FALSE(s.letters->ActiveSelf());
  s.WaitSeconds(0.1f);
  EXPECT_FALSE(s.hint->ActiveSelf());
  EXPECT_TRUE(s.letters->ActiveSelf());
  EXPECT_FALSE(s.bonuses->ActiveSelf());  // they stay hidden for this level
  EXPECT_FALSE(s.controller->IsStopped);
  EXPECT_FALSE(s.controller->IsBlocked);
  EXPECT_FALSE(s.camera->IsBlocked);
  EXPECT_EQ(s.Highlighted(), "C");
}

TEST(Tutorial, HighlightFollowsTheWordUntilItIsComplete) {
  TutorialStage s;
  s.StartTap();
  s.deform->onRestore.Raise(0.5f);
  s.WaitSeconds(3.0f);
  ASSERT_EQ(s.Highlighted(), "C");
  s.Type('C');
  EXPECT_EQ(s.Highlighted(), "A");
  // The word is C A T, so the slot after C wants an A. The T is accepted into the slot but breaks
  // the match.
  s.Type('T');  // wrong in slot 1: no key is highlighted
  EXPECT_EQ(s.Highlighted(), "");
  // Taking the wrong letter back does not bring the highlight back by itself; the next right
  // letter does.
  s.manager->TryResetLastLetter();
  EXPECT_EQ(s.Highlighted(), "");
  s.Type('A');  // right again: the highlight comes back on the next key
  EXPECT_EQ(s.Highlighted(), "T");
  s.Type('T');
  EXPECT_EQ(s.Highlighted(), "");
  // Completing the word also ends the guide, not just its highlight.
  EXPECT_FALSE(s.tutorial->IsActivated());
}

TEST(Tutorial, CompletedGuideNeverStartsAgain) {
  TutorialStage s;
  // The flag is stored before the start tap, because Init is where the guide decides whether to
  // run.
  GlobalData::SetTutorialCompleted(s.prefs, true);
  s.StartTap();
  EXPECT_FALSE(s.tutorial->IsActivated());
  EXPECT_FALSE(s.hand->ActiveSelf());
  EXPECT_TRUE(s.letters->ActiveSelf());
  // A report well past the threshold must not show the hint either when the guide never started.
  s.deform->onRestore.Raise(0.9f);
  EXPECT_FALSE(s.hint->ActiveSelf());
}

TEST(Tutorial, StrikesDriveTheGuideThroughTheStrikeInput) {
  TutorialStage s;
  s.tutorial->_restoreProgress = 0.01f;  // any restored vertex is enough here
  s.StartTap();
  s.FingerDown();
  // The finger stays down and frames run until the strikes themselves report enough restoration;
  // no report is raised by hand here. The limit of 200 frames makes a guide that does not react
  // fail the next check instead of looping forever.
  for (int i = 0; i < 200 && s.tutorial->Stage() == 0; ++i) s.Frame();
  EXPECT_EQ(s.tutorial->Stage(), 1);
  EXPECT_TRUE(s.hint->ActiveSelf());
  EXPECT_GE(s.strike->DeformationFactor, 0.01f);
}

// The guide's hand swings its figure of eight, or under reduced motion holds its spot.
TEST(MovingHand, ReducedMotionHoldsTheHandOnItsSpot) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    Engine e;
    Node& n = e.CreateNode("Hand");
    n.AddComponent<RectTransform>().anchoredPosition = {100, 200};
    auto& hand = n.AddComponent<MovingHand>();
    hand.reducedMotion = [&reduced] { return reduced; };
    float travelled = 0.0f;
    for (int i = 0; i < 60; ++i) {
      e.RunFrame(1.0 / 60.0);
      const Vec2 at = n.GetComponent<RectTransform>()->anchoredPosition;
      travelled = std::max(travelled, std::abs(at.x - 100.0f) + std::abs(at.y - 200.0f));
    }
    if (reduced) {
      EXPECT_EQ(travelled, 0.0f);
    } else {
      EXPECT_GT(travelled, 100.0f);
    }
  }
}
