// The one composition root: registers the boot scene (build index 0) and the game scene
// (build index 1), creating every node and component and setting every reference and
// tuning value from the loaded content. `GameSceneRefs` records the components that
// the app and the driver need to reach after the build.
#pragma once

#include "scene/GameContent.h"

namespace qb {

class Engine;
class Node;
class Canvas;
class MeshRenderer;
// level
class QuorbleManager;
class ButtonTapTopPlay;
class InputFieldRenderController;
class EndGameController;
class FieldInputRender;
// deformation, hammer, camera
class TestDeform;
class HammerEffectController;
class HammerRotator;
class HammerSkinChanger;
class PlayerCameraMovement;
class PlayerCameraOrbit;
class TouchCollider;
// economy
class Player;
class BonusesController;
class BonusView;
class StoreItemsCollection;
class HammersStore;
class MoneyRewardBehaviour;
// tutorial
class TutorialController;
// ads and analytics
class AdAdapterController;
class AdsInitializer;
class RewardedAdsControler;
class InterstitialAdsController;
class GameAnalyticsController;
// sound
class SoundManager;
// screens
class WindowsManager;
class EndGameView;
class WindowSettings;
class WindowStore;
class LevelView;
class SkipButtonView;
class RestoreMeterView;
class ParticleManager;
class UiPlayerStats;
class WindowLevelMap;
class Button;
class KeyboardFocus;
class DailyController;
class WindowStats;

struct GameSceneRefs {
  Canvas* canvas = nullptr;  // the main canvas
  Node* world = nullptr;     // root of the 3D scene
  Node* camera = nullptr;    // the node carrying the camera

  QuorbleManager* manager = nullptr;
  ButtonTapTopPlay* startButton = nullptr;
  InputFieldRenderController* answerRow = nullptr;
  FieldInputRender* answerTapArea = nullptr;
  EndGameController* endGame = nullptr;
  Node* menuUI = nullptr;
  Node* lettersUI = nullptr;
  Node* bonusesUI = nullptr;
  Node* pivot = nullptr;
  Node* objectArea = nullptr;  // the UI rectangle the camera frames the object in
  MeshRenderer* backdrop = nullptr;

  TestDeform* deform = nullptr;
  HammerEffectController* hammer = nullptr;
  HammerRotator* hammerRotator = nullptr;
  HammerSkinChanger* skinChanger = nullptr;
  PlayerCameraMovement* cameraMovement = nullptr;
  PlayerCameraOrbit* cameraOrbit = nullptr;
  TouchCollider* touchCollider = nullptr;

  Player* player = nullptr;
  BonusesController* bonuses = nullptr;
  BonusView* bombView = nullptr;
  BonusView* lampView = nullptr;
  StoreItemsCollection* hammersCollection = nullptr;
  HammersStore* hammersStore = nullptr;
  MoneyRewardBehaviour* moneyReward = nullptr;

  TutorialController* tutorial = nullptr;

  AdAdapterController* adAdapter = nullptr;
  AdsInitializer* adsInitializer = nullptr;
  RewardedAdsControler* rewardedAds = nullptr;
  InterstitialAdsController* interstitialAds = nullptr;
  GameAnalyticsController* analytics = nullptr;

  SoundManager* soundManager = nullptr;

  WindowsManager* windows = nullptr;
  EndGameView* endGameView = nullptr;
  WindowSettings* settingsWindow = nullptr;
  WindowStore* storeWindow = nullptr;
  LevelView* levelView = nullptr;
  SkipButtonView* skipButton = nullptr;
  RestoreMeterView* restoreMeter = nullptr;
  ParticleManager* particles = nullptr;
  UiPlayerStats* playerStats = nullptr;
  // The buttons that open and close the settings and store windows (authored hooks).
  Button* settingsButton = nullptr;
  Button* settingsCloseButton = nullptr;
  Button* storeButton = nullptr;
  Button* storeCloseButton = nullptr;
  // The level map, the menu's button that opens it and its close button.
  WindowLevelMap* levelMap = nullptr;
  Button* levelsButton = nullptr;
  Button* levelMapCloseButton = nullptr;
  Button* muteButton = nullptr;  // the menu's speaker
  KeyboardFocus* keyboardFocus = nullptr;
  // The day's level, the stats card and the share (BuildDaily).
  DailyController* daily = nullptr;
  WindowStats* statsWindow = nullptr;
  Button* statsButton = nullptr;
  Button* statsCloseButton = nullptr;
  Button* shareButton = nullptr;

  void Clear() { *this = GameSceneRefs{}; }
};

void RegisterGameScenes(Engine& engine, const GameContent& content, GameSceneRefs& refs);

}  // namespace qb
