// Hands the level controller and its result keeper their collaborators once every part
// of the scene exists; the controller's creation callback then wires the rest of the
// game in its fixed order.
#include "level/EndGameController.h"
#include "level/KeyboardTyping.h"
#include "level/QuorbleManager.h"
#include "platform/core/Node.h"
#include "scene/SceneBuild.h"
#include "ui/EndGameView.h"

namespace qb {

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
