// The level controller, hub of the game scene: wires every subsystem at start-up in a
// fixed order, builds each level (its object, the letter keys, the answer row), hands
// taps and hints to the word puzzle (WordPuzzle) and plays the scene around it, plays
// the win, lose and skip sequences and moves on to the next level. The other
// subsystems follow the level through its events.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Alphabet.h"
#include "common/LevelFlow.h"
#include "level/ButtonLetter.h"
#include "level/QuorbleDataObject.h"
#include "level/WordLetter.h"
#include "level/WordPuzzle.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/mesh/Material.h"

namespace qb {

class Node;
class Button;
class MeshRenderer;
class PlayerPrefs;
class WindowsManager;
class ParticleManager;
class Player;
class InputFieldRenderController;
class SoundManager;
class TutorialController;
class HammerEffectController;
class PlayerCameraMovement;
class EndGameController;
class BonusesController;
class AdAdapterController;
class GameAnalyticsController;
class TestDeform;
class StoreItemsCollection;
class LevelView;
class BonusView;
class SkipButtonView;

class QuorbleManager : public Component, public LevelFlow {
 public:
  // The language the levels are spelled in, "en" when missing or not one of `languages`.
  static constexpr const char* PREFS_SETTINGS_LANGUAGE = "SettingsLanguage";
  static constexpr const char* END_WINDOW = "endgame";
  static constexpr const char* AD_REASON_LEVEL_TRANSITION = "level_transition";
  static constexpr float WIN_DELAY_SECONDS = 0.3f;
  static constexpr float WIN_SHOW_SECONDS = 2.0f;
  static constexpr float LOSE_SECONDS = 2.0f;
  static constexpr int TARGET_FRAME_RATE = 60;

  // --- authored settings ---
  std::vector<QuorbleDataObject> levels;
  // The alphabets by language code (content/languages); none: English only.
  std::map<std::string, Alphabet> languages;
  WindowsManager* windowsManager = nullptr;
  ParticleManager* particleManager = nullptr;
  MeshRenderer* backgroundPlane = nullptr;
  Button* buttonTapTopPlay = nullptr;
  std::vector<Material> backgroundsMaterials;
  float pointSpeedRotation = 0.5f;
  Node* pointPivotObject = nullptr;
  int vibrationClick = 50;
  int vibrationFail = 50;
  std::vector<ButtonLetter*> lettersButtons;

  // --- events (besides the level flow's) ---
  Event<int> actionButtonClick;
  // A level was passed over because its model cannot come now: the level it would have
  // been and the one played instead, both by index.
  Event<int, int> OnLevelPassedOver;

  // --- collaborators (authored references) ---
  // Required: the scene builder sets them, WireLevel checks them once (as it does
  // pointPivotObject, buttonTapTopPlay and every entry of lettersButtons), and they are
  // used without a test.
  Player* _playerData = nullptr;
  InputFieldRenderController* _inputFieldRenderController = nullptr;
  SoundManager* _soundManager = nullptr;
  EndGameController* _endGameController = nullptr;
  BonusesController* _bonusesController = nullptr;
  AdAdapterController* _adAdapter = nullptr;
  GameAnalyticsController* _gameAnalytics = nullptr;
  StoreItemsCollection* _hammersCollection = nullptr;
  LevelView* _levelView = nullptr;
  SkipButtonView* _skipButtonView = nullptr;
  Node* _lettersUI = nullptr;
  Node* _menuUI = nullptr;
  Node* _bonuses = nullptr;
  // Optional. The hammer, the view rig and the strike are the object's side of a level:
  // a screen of words and hints plays without an object to strike (the level-play tests
  // build one so), and then nothing is blocked, stopped or revealed.
  HammerEffectController* _hammerEffectController = nullptr;
  PlayerCameraMovement* _cameraMovementController = nullptr;
  TestDeform* _deform = nullptr;
  // Optional: the first-level guide is started only where the scene has one.
  TutorialController* _tutorialController = nullptr;
  // Optional: the bonus buttons' views; without them the hints still work from their
  // controller, only nothing shows their counts.
  BonusView* _bombView = nullptr;
  BonusView* _lampView = nullptr;

  // --- engine callbacks ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // --- level flow ---
  void Create(const QuorbleDataObject& obj);
  void CreateRetry(const QuorbleDataObject& obj);
  void CreateSkip() override;
  void ContinueLevel() override;
  void BlockInput();
  void UnlockInput();
  // The level map's pick while the menu waits for the start tap: builds level `index` of
  // the list as CreateNext builds the next one (a model still on its way is waited for).
  // Ignored outside the menu and for an index off the list.
  void PlayLevel(int index);
  // Builds level `index` now, outside the list's order (the day's level), as CreateNext
  // builds the next one, with the same level start; the continue after it goes back to
  // the level that was waiting, not to the one after `index`. False when there is no
  // such level or its model is not in yet.
  bool CreateOutOfOrder(int index);

  int LevelsCount() const { return static_cast<int>(levels.size()); }
  // The page's word that the models still to come cannot come for now (the network is
  // away): a continue then passes over a level whose model is not in for the next one
  // that is, rather than waiting. False again once one comes.
  void SetLateModelsAway(bool away) { _lateModelsAway = away; }
  const QuorbleDataObject& Current() const { return current; }
  Node* CurrentObject() const { return currentObject; }
  std::vector<WordLetter> WordLetters() const;
  // The current level's answer in the language it was built in, and that language.
  const Letters& Word() const { return _puzzle.Word(); }
  const std::string& Language() const { return _puzzle.CurrentAlphabet().Code(); }
  const Alphabet& CurrentAlphabet() const { return _puzzle.CurrentAlphabet(); }
  // After a change of language at the menu: deals the waiting level's keys again in the
  // language now saved. During play the change waits for the next level.
  void RedealForLanguage();
  bool WordIsCompleted() const { return _puzzle.WordIsCompleted(); }
  bool LockClickButtons() const override { return _puzzle.LockClickButtons(); }

  // --- word puzzle ---
  void ResetAllLetters();
  int GetNextInputIndex() const;
  void TryResetLastLetter();
  ButtonLetter* GetLetterByChar(Letter c) const;
  bool WordIsCorrect(bool& IsCompleted) const override;

  // --- hints ---
  void FrozenRandomLetter() override;
  void ExplodeWrongLetters() override;
  ButtonLetter* GetNextCorrectLetter() const override;

 private:
  EventHandle _languageListener = 0;
  int NextLevelIndex();
  int currentLevelIndex();
  void SetCurrentLevelIndex(int value);
  PlayerPrefs& Prefs();

  void CreateNext();
  void CreateAt(int index);
  void RecordWin();
  void SetRandomBackground();
  void StartLevelTransition(int victoryMoney);
  // The first step of either ending: the hammer back to rest, input blocked.
  void StopPlay();
  void EndLevel(bool solved);
  void OnStartTap();
  void LevelStart();
  Routine FinalResultAvailablePlayer();
  Routine FinalResultErrorPlayer();

  void CreateButtons(const QuorbleDataObject& obj, bool retry);
  void ActionButtonClick(int index);
  void SetWordButton(ButtonLetter* key, int slot, bool frozen);
  Letters GetCurrentGatheredWord() const;
  void CheckFinalWord();
  void RedrawAnswer();
  // Redraws the answer row and judges it when the puzzle says so.
  void Follow(WordPuzzle::After after);
  ButtonLetter* KeyAt(int key) const;
  void Vibrate(int milliseconds);
  void SetShown(Node* node, bool shown);

  // --- run-time state ---
  QuorbleDataObject current;
  Node* currentObject = nullptr;
  bool _levelTransitionInitialized = false;
  bool _continueWhenReady = false;
  // The level the map picked, waiting for its model; -1 for none.
  int _playWhenReady = -1;
  bool _lateModelsAway = false;
  // The level the continue chose, or -1 for the next in the list.
  int _continueTo = -1;
  // Set once the level has ended (won or skipped) until the next level is built, so
  // that a skip during the win sequence, or a second skip, cannot end it again and pay
  // its gifts twice.
  bool _levelEnded = false;
  // The level that waited on the menu when a level was built out of order: the next
  // one CreateNext builds.
  std::optional<int> _resumeIndex;

  // The authored keys as the word puzzle reaches them, by their index in lettersButtons.
  class Keys final : public LetterKeys {
   public:
    explicit Keys(QuorbleManager& owner) : _owner(owner) {}
    int Count() const override;
    Letter Value(int key) const override;
    std::optional<std::string> Label(int key) const override;
    bool Shown(int key) const override;
    void SetShown(int key, bool shown) override;
    void Deal(int key, Letter letter) override;
    void Explode(int key) override;

   private:
    QuorbleManager& _owner;
  };
  Keys _keys{*this};
  // The answer, the lock while it is judged and whether the word was spelled right.
  WordPuzzle _puzzle{_keys, [this](const std::string& line) { Log(line); }};
};

}  // namespace qb
