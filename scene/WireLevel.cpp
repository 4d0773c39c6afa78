// Hands the level controller and its result keeper their collaborators once every part
// of the scene exists, and checks the required ones here, once; the controller's
// creation callback then wires the rest of the game in its fixed order.
#include "level/ButtonTapTopPlay.h"
#include "level/EndGameController.h"
#include "level/KeyboardTyping.h"
#include "level/QuorbleManager.h"
#include "platform/core/Node.h"
#include "platform/core/Require.h"
#include "platform/ui/Button.h"
#include "scene/SceneBuild.h"
#include "ui/EndGameView.h"

namespace qb {

namespace {

// What QuorbleManager.h declares required. A missing one is a fault of the builder: the
// game stops here, naming it, rather than at its first use somewhere in a level.
void RequireLevelWiring(const QuorbleManager& m) {
  QB_REQUIRE(m.pointPivotObject, "QuorbleManager needs pointPivotObject");
  QB_REQUIRE(m.buttonTapTopPlay, "QuorbleManager needs buttonTapTopPlay");
  QB_REQUIRE(m.buttonTapTopPlay->GetComponent<ButtonTapTopPlay>(),
             "QuorbleManager needs buttonTapTopPlay to carry a ButtonTapTopPlay");
  for (const ButtonLetter* key : m.lettersButtons) QB_REQUIRE(key, "QuorbleManager needs every entry of lettersButtons");
  QB_REQUIRE(m._playerData, "QuorbleManager needs _playerData");
  QB_REQUIRE(m._inputFieldRenderController, "QuorbleManager needs _inputFieldRenderController");
  QB_REQUIRE(m._soundManager, "QuorbleManager needs _soundManager");
  QB_REQUIRE(m._endGameController, "QuorbleManager needs _endGameController");
  QB_REQUIRE(m._bonusesController, "QuorbleManager needs _bonusesController");
  QB_REQUIRE(m._adAdapter, "QuorbleManager needs _adAdapter");
  QB_REQUIRE(m._gameAnalytics, "QuorbleManager needs _gameAnalytics");
  QB_REQUIRE(m._hammersCollection, "QuorbleManager needs _hammersCollection");
  QB_REQUIRE(m._levelView, "QuorbleManager needs _levelView");
  QB_REQUIRE(m._skipButtonView, "QuorbleManager needs _skipButtonView");
  QB_REQUIRE(m._lettersUI, "QuorbleManager needs _lettersUI");
  QB_REQUIRE(m._menuUI, "QuorbleManager needs _menuUI");
  QB_REQUIRE(m._bonuses, "QuorbleManager needs _bonuses");
}

}  // namespace

void WireLevel(SceneBuild& b) {
  GameSceneRefs& r = b.refs;
  if (!r.manager) return;
  QuorbleManager& m = *r.manager;
  m.windowsManager = r.windows;
  m.particleManager = r.particles;
  m.backgroundPlane = r.backdrop;
  m.pointPivotObject = r.pivot;

  m._playerData = r.player;
  m._inputFieldRenderController = r.answerRow;
  m._soundManager = r.soundManager;
  m._tutorialController = r.tutorial;
  m._hammerEffectController = r.hammer;
  m._cameraMovementController = r.cameraMovement;
  m._endGameController = r.endGame;
  m._bonusesController = r.bonuses;
  m._adAdapter = r.adAdapter;
  m._gameAnalytics = r.analytics;
  m._deform = r.deform;
  m._hammersCollection = r.hammersCollection;
  m._levelView = r.levelView;
  m._bombView = r.bombView;
  m._lampView = r.lampView;
  m._skipButtonView = r.skipButton;
  m._lettersUI = r.lettersUI;
  m._menuUI = r.menuUI;
  m._bonuses = r.bonusesUI;
  RequireLevelWiring(m);

  if (r.endGame) {
    r.endGame->_manager = &m;
    r.endGame->_bonuses = r.bonuses;
    r.endGame->_deformController = r.deform;
  }

  // A real keyboard types on the same keys (desktop and browser).
  auto& typing = m.GetNode().AddComponent<KeyboardTyping>();
  typing.manager = &m;
  typing.answerRow = r.answerTapArea;
  typing.windows = r.windows;
  typing.continueButton = r.endGameView ? r.endGameView->_nextLevelButton : nullptr;
  typing.settingsCloseButton = r.settingsCloseButton;
  typing.storeCloseButton = r.storeCloseButton;
  typing.levelMap = r.levelMap;
  typing.levelMapCloseButton = r.levelMapCloseButton;
  typing.focus = r.keyboardFocus;
  typing.statsCloseButton = r.statsCloseButton;
}

}  // namespace qb
