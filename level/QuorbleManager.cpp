#include "level/QuorbleManager.h"

#include <algorithm>
#include <memory>

#include "ads/AdAdapterController.h"
#include "analytics/GameAnalyticsController.h"
#include "common/GlobalData.h"
#include "common/LevelRecords.h"
#include "deformation/TestDeform.h"
#include "economy/BaseStoreDataItem.h"
#include "economy/BonusView.h"
#include "economy/BonusesController.h"
#include "economy/Player.h"
#include "economy/StoreItemsCollection.h"
#include "hammer/HammerEffectController.h"
#include "hammer/PlayerCameraMovement.h"
#include "level/ButtonLetter.h"
#include "level/ButtonTapTopPlay.h"
#include "level/EndGameController.h"
#include "level/InputFieldRenderController.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Strings.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "sound/AndroidVibration.h"
#include "sound/SoundManager.h"
#include "tutorial/TutorialController.h"
#include "ui/LevelView.h"
#include "ui/ParticleManager.h"
#include "ui/SkipButtonView.h"
#include "ui/WindowsManager.h"

namespace qb {

namespace {

// U+FFFD, as the judging log lines carry it.
const std::string REPLACEMENT = "\xEF\xBF\xBD";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- saved level index

PlayerPrefs& QuorbleManager::Prefs() { return *GetServices().prefs; }

int QuorbleManager::currentLevelIndex() { return GlobalData::CurrentLevelIndex(Prefs()); }

// Saves first and raises the event second, so that a handler reading the index gets the new one.
void QuorbleManager::SetCurrentLevelIndex(int value) {
  GlobalData::SetCurrentLevelIndex(Prefs(), value);
  OnLevelIndexChanged.Raise();
}

// ---------------------------------------------------------------- start-up

void QuorbleManager::Awake() {
  // A change of language at the menu deals the waiting level again in it.
  _languageListener = GetStrings().OnLanguageChanged.Subscribe([this] { RedealForLanguage(); });
  // The order matters: analytics first, so that its level-start report is the first
  // handler of OnGameStart; the ad gate before our start-tap handler, so that its
  // interstitial clock sees the tap first.
  _gameAnalytics->Init();
  _soundManager->Init();
  _playerData->Init();
  _hammersCollection->Init();
  const auto& items = _hammersCollection->DataItems();
  if (!items.empty() && items.front()) items.front()->SetPurchaseState(true);
  if (_hammerEffectController) _hammerEffectController->Init();
  _bonusesController->RechargeBonuses();
  _endGameController->Init();
  _levelView->Init();
  if (_bombView) _bombView->Init();
  if (_lampView) _lampView->Init();
  _skipButtonView->Init();
  SetShown(_menuUI, true);
  BlockInput();
  if (_hammerEffectController) _hammerEffectController->ResetLookPoint();
  _adAdapter->Init();
  buttonTapTopPlay->GetComponent<ButtonTapTopPlay>()->OnTap.Subscribe([this] { OnStartTap(); });
}

void QuorbleManager::Start() {
  GetEngine().SetTargetFrameRate(TARGET_FRAME_RATE);
  _puzzle.SetLockClickButtons(false);
  // Every launch begins with the first level; an index saved by an earlier launch is
  // deliberately not resumed.
  SetCurrentLevelIndex(0);
  // An empty list ends the start here: no object is built, actionButtonClick gets no handler from
  // this class and OnGameStart is not raised.
  if (levels.empty()) {
    Log("QuorbleManager: the level list is empty, nothing to play");
    return;
  }
  current = levels[static_cast<std::size_t>(currentLevelIndex())];
  SetRandomBackground();
  Create(current);
  actionButtonClick.Subscribe([this](int index) { ActionButtonClick(index); });
  SetShown(_lettersUI, false);
  SetShown(_bonuses, false);
  SetShown(&buttonTapTopPlay->GetNode(), true);
  LevelStart();
}

// Runs at each level's start tap, not just the first, because CreateNext shows the button again.
// The tutorial's Init is therefore called every time, and it comes last, once the letters are on
// and input is released.
void QuorbleManager::OnStartTap() {
  SetShown(_menuUI, false);
  SetShown(_bonuses, true);
  SetShown(_lettersUI, true);
  UnlockInput();
  if (_tutorialController) _tutorialController->Init();
}

// Called after Create, so handlers of OnGameStart find the new object and keys in place, and a
// result already cleared of the previous level's figures.
void QuorbleManager::LevelStart() {
  _endGameController->UpdateValues();
  OnGameStart.Raise();
}

// ---------------------------------------------------------------- frame callbacks

void QuorbleManager::Update() {
  if (GetInput().GetKeyDown(Key::Tab)) CreateSkip();
  if (_continueWhenReady && (_lateModelsAway || levels[static_cast<std::size_t>(NextLevelIndex())].ModelReady())) {
    _continueWhenReady = false;
    ContinueLevel();
  }
  if (_playWhenReady >= 0 && levels[static_cast<std::size_t>(_playWhenReady)].ModelReady()) {
    const int index = _playWhenReady;
    _playWhenReady = -1;
    PlayLevel(index);
  }
}

void QuorbleManager::FixedUpdate() {
  if (!currentObject) return;
  // The turn is a fixed amount per fixed step, so its speed depends on that step and not on the
  // frame rate.
  pointPivotObject->Rotate({0.0f, pointSpeedRotation, 0.0f}, true);
}

// ---------------------------------------------------------------- level flow

void QuorbleManager::Create(const QuorbleDataObject& obj) {
  Engine& engine = GetEngine();
  if (currentObject) engine.Destroy(currentObject);
  // The win's reveal leaves the intact copy beside the level object under the pivot;
  // it goes with the level it belongs to, or every solved object would pile up.
  for (Node* child : pointPivotObject->Children())
    if (child != currentObject) engine.Destroy(child);
  currentObject = engine.Instantiate(obj.Model());
  currentObject->SetPosition(pointPivotObject->Position());
  // Parented to the pivot so that FixedUpdate, which turns only the pivot, carries the object
  // round with it.
  currentObject->SetParent(pointPivotObject, true);
  _levelEnded = false;
  if (_deform) _deform->UpdateValues();
  // The row is drawn from the puzzle's placed letters, so the puzzle must take the new word before
  // the redraw.
  CreateButtons(obj, false);
  RedrawAnswer();
}

int QuorbleManager::NextLevelIndex() {
  if (_resumeIndex && *_resumeIndex < LevelsCount()) return *_resumeIndex;
  const int i = currentLevelIndex();
  // An index outside the list (only a damaged store could hold one) starts over too.
  return (i >= 0 && i + 1 <= LevelsCount() - 1) ? i + 1 : 0;
}

void QuorbleManager::CreateNext() {
  const int to = _continueTo >= 0 ? _continueTo : NextLevelIndex();
  _continueTo = -1;
  _resumeIndex.reset();
  CreateAt(to);
}

void QuorbleManager::CreateAt(int index) {
  SetCurrentLevelIndex(index);
  if (levels.empty()) return;
  current = levels[static_cast<std::size_t>(currentLevelIndex())];
  _bonusesController->RechargeBonuses();
  Create(current);
  SetShown(&buttonTapTopPlay->GetNode(), true);
  SetShown(_menuUI, true);
  LevelStart();
  _levelTransitionInitialized = false;
}

bool QuorbleManager::CreateOutOfOrder(int index) {
  if (index < 0 || index >= LevelsCount() || !levels[static_cast<std::size_t>(index)].ModelReady()) return false;
  if (!_resumeIndex) _resumeIndex = currentLevelIndex();
  CreateAt(index);
  return true;
}

void QuorbleManager::ContinueLevel() {
  if (_levelTransitionInitialized) return;
  // In a browser the next level's model may still be on its way: the end window stays
  // until it is in, then play moves on by itself. Asking reads the level's asset the
  // first time; one that cannot be read leaves the level unbuilt and the game stops.
  // With the network away it would wait for nothing: the next level whose model is in
  // is played instead (at worst the one just ended, whose model is in).
  if (!levels.empty() && !levels[static_cast<std::size_t>(NextLevelIndex())].ModelReady()) {
    if (!_lateModelsAway) {
      _continueWhenReady = true;
      return;
    }
    const int wanted = NextLevelIndex();
    int to = wanted;
    for (int step = 1; step <= LevelsCount(); ++step) {
      to = (wanted + step) % LevelsCount();
      if (to == currentLevelIndex() || levels[static_cast<std::size_t>(to)].ModelReady()) break;
    }
    _continueTo = to;
    Log("QuorbleManager: level " + std::to_string(wanted + 1) + " passed over for level " + std::to_string(to + 1) +
        ": its model has not come and the network is away");
    OnLevelPassedOver.Raise(wanted, to);
  }
  const bool interstitial = _adAdapter->CanShowInterstitial();
  _levelTransitionInitialized = true;
  if (!interstitial) {
    if (windowsManager) windowsManager->CloseWindow();
    CreateNext();
    return;
  }
  // The same continuation serves success and failure; it runs once even if the ad
  // service reports both, so one continue never moves on by two levels.
  auto done = std::make_shared<bool>(false);
  auto moveOn = [this, done] {
    if (*done) return;
    *done = true;
    if (windowsManager) windowsManager->CloseWindow();
    CreateNext();
  };
  _adAdapter->TryShowInterstitial(moveOn, AD_REASON_LEVEL_TRANSITION, moveOn);
}

void QuorbleManager::PlayLevel(int index) {
  if (index < 0 || index >= LevelsCount() || !_menuUI->ActiveSelf() || _levelTransitionInitialized) return;
  if (!levels[static_cast<std::size_t>(index)].ModelReady()) {
    _playWhenReady = index;
    return;
  }
  if (windowsManager) windowsManager->CloseWindow();
  // A level picked on the map is where play goes on from: no day's detour to return from.
  _resumeIndex.reset();
  CreateAt(index);
}

void QuorbleManager::CreateRetry(const QuorbleDataObject&) {
  // EndGameController counts wrong answers through this event, and a single one costs the level
  // its ordinary gift. Create is not called on a retry, so the level object stays as it is and
  // just the answer is cleared.
  OnRetry.Raise();
  ResetAllLetters();
  RedrawAnswer();
}

void QuorbleManager::CreateSkip() {
  // A solved word belongs to the win sequence; an ended level is over.
  if (WordIsCompleted() || _levelEnded) return;
  _levelEnded = true;
  StopPlay();
  EndLevel(false);
}

void QuorbleManager::BlockInput() {
  if (_hammerEffectController) _hammerEffectController->IsBlocked = true;
  if (_cameraMovementController) _cameraMovementController->IsBlocked = true;
}

void QuorbleManager::UnlockInput() {
  if (_hammerEffectController) _hammerEffectController->IsBlocked = false;
  if (_cameraMovementController) _cameraMovementController->IsBlocked = false;
}

void QuorbleManager::SetRandomBackground() {
  if (backgroundsMaterials.empty()) return;
  SystemRandom random = GetEngine().NewSystemRandom();
  // The draw takes no account of the background now showing, so the same one may come up twice
  // running.
  const int i = random.Next(static_cast<int>(backgroundsMaterials.size()));
  if (backgroundPlane) backgroundPlane->material = backgroundsMaterials[static_cast<std::size_t>(i)];
}

void QuorbleManager::StartLevelTransition(int victoryMoney) {
  if (windowsManager) windowsManager->OpenWindow(END_WINDOW, {victoryMoney});
}

void QuorbleManager::StopPlay() {
  if (_hammerEffectController) _hammerEffectController->ResetLookPoint();
  BlockInput();
}

// The end of a level, solved or skipped: the same steps in the same order, so the two
// endings cannot drift apart; only the result differs.
void QuorbleManager::EndLevel(bool solved) {
  SetRandomBackground();
  _puzzle.SetLockClickButtons(false);
  if (particleManager) particleManager->Stop();
  SetShown(_lettersUI, false);
  SetShown(_bonuses, false);
  if (_hammerEffectController) _hammerEffectController->IsStopped = false;
  _levelEnded = true;
  _endGameController->EndGame(solved);
  if (solved) RecordWin();
  OnGameEnd.Raise(solved);
  // A handler of the level's end may add coins on top of the level's (the day's bonus),
  // so the end window is handed the sum the result keeper holds once they have run.
  StartLevelTransition(_endGameController->VictoryMoney());
}

// The map's record of the level just won, written with the result in the same frame.
void QuorbleManager::RecordWin() {
  const bool hint = _bonusesController && _bonusesController->BonusesIsSed();
  const LevelRecord won{true, _endGameController->Multiplier() > 1, hint};
  LevelRecords::RecordWin(Prefs(), currentLevelIndex(), won, [this](const std::string& line) { Log(line); });
}

Routine QuorbleManager::FinalResultAvailablePlayer() {
  // The hammer and the camera stay blocked from here, through the end window, until the next
  // level's start tap.
  StopPlay();
  if (_hammerEffectController) _hammerEffectController->IsStopped = false;
  co_await WaitSeconds{WIN_DELAY_SECONDS};
  if (SoundManager::Instance) SoundManager::Instance->Play(SoundType::Victoty, 0.0f);
  if (_deform) _deform->PlayRevealEffect();
  // Runs alongside and is not awaited. With five slots it takes 0.5 + 0.1 + 0.25 + 0.05 + 1.0 =
  // 1.9 seconds, which fits into the 2 seconds of WIN_SHOW_SECONDS; each further slot adds 0.15.
  _inputFieldRenderController->PlayWinEffect();
  co_await WaitSeconds{WIN_SHOW_SECONDS};
  EndLevel(true);
  co_await NextFrame{};
}

Routine QuorbleManager::FinalResultErrorPlayer() {
  if (SoundManager::Instance) SoundManager::Instance->Play(SoundType::Fail, 0.0f);
  _inputFieldRenderController->PlayLoseEffect();
  co_await WaitSeconds{LOSE_SECONDS};
  // Skipped meanwhile: the level is over, there is nothing to try again.
  if (_levelEnded) {
    // Both ways out of this routine must lift the lock, or taps on the answer row would go on
    // being ignored.
    _puzzle.SetLockClickButtons(false);
    co_return;
  }
  Vibrate(vibrationFail);
  CreateRetry(current);
  _puzzle.SetLockClickButtons(false);
  // Raised last, so that handlers find the row cleared and the lock lifted.
  OnWordChanged.Raise();
}

void QuorbleManager::Vibrate(int milliseconds) { AndroidVibration::Vibrate(milliseconds); }

// Takes no null: the nodes passed in are those RequireLevelScreen has checked.
void QuorbleManager::SetShown(Node* node, bool shown) { node->SetActive(shown); }

void QuorbleManager::RedrawAnswer() { _inputFieldRenderController->UpdateView(); }

// ---------------------------------------------------------------- word puzzle

int QuorbleManager::Keys::Count() const { return static_cast<int>(_owner.lettersButtons.size()); }

Letter QuorbleManager::Keys::Value(int key) const { return _owner.KeyAt(key)->Value(); }

// A key without a label gives nullopt, which the puzzle can tell apart from a label whose text is
// empty.
std::optional<std::string> QuorbleManager::Keys::Label(int key) const {
  const Text* label = _owner.KeyAt(key)->BttnText();
  if (!label) return std::nullopt;
  return label->text;
}

// Asks for the key's own switch, so a hidden parent does not make the key count as hidden.
bool QuorbleManager::Keys::Shown(int key) const { return _owner.KeyAt(key)->GetNode().ActiveSelf(); }

void QuorbleManager::Keys::SetShown(int key, bool shown) { _owner.KeyAt(key)->GetNode().SetActive(shown); }

void QuorbleManager::Keys::Deal(int key, Letter letter) { _owner.KeyAt(key)->Create(&_owner, letter, key); }

void QuorbleManager::Keys::Explode(int key) { _owner.KeyAt(key)->PlayExplosionEffect(); }

// A negative index stands for no key and becomes null. Any other index must be below the size of
// lettersButtons, as it is not checked; the Keys methods use the result directly and so must be
// given a real key.
ButtonLetter* QuorbleManager::KeyAt(int key) const { return key < 0 ? nullptr : lettersButtons[static_cast<std::size_t>(key)]; }

// Builds a fresh copy at each call, so a list taken earlier does not follow later taps. A placed
// letter whose key index is negative keeps its slot but carries a null button, which the answer
// row skips.
std::vector<WordLetter> QuorbleManager::WordLetters() const {
  std::vector<WordLetter> letters;
  for (const WordPuzzle::PlacedLetter& l : _puzzle.WordLetters()) letters.emplace_back(l.frozen, KeyAt(l.key), l.slot);
  return letters;
}

// Every puzzle action that reports an After value passes through here. The row is redrawn before
// judging, so the complete word is on screen when the win or lose routine starts.
void QuorbleManager::Follow(WordPuzzle::After after) {
  if (after == WordPuzzle::After::Nothing) return;
  RedrawAnswer();
  if (after == WordPuzzle::After::RedrawAndJudge) CheckFinalWord();
}

void QuorbleManager::CreateButtons(const QuorbleDataObject& obj, bool) {
  // The language is read as each level is built, so a change in settings takes effect
  // from the next level without touching the one being played. It is the one every text
  // is shown in (the player's pick, else the device's); a game without strings (a test
  // fixture of the level screen) goes by the stored pick alone.
  const Strings& strings = GetStrings();
  const std::string saved = strings.Codes().empty() ? Prefs().GetString(PREFS_SETTINGS_LANGUAGE, "en") : strings.Language();
  auto found = languages.find(saved);
  if (found == languages.end()) found = languages.find("en");
  const Alphabet alphabet = found != languages.end() ? found->second : Alphabet();
  _puzzle.CreateButtons(obj.Answer(alphabet.Code()), alphabet, [this]() -> WordPuzzle::Draw {
    return [random = GetEngine().NewSystemRandom()](int n) mutable { return random.Next(n); };
  });
}

void QuorbleManager::ActionButtonClick(int index) {
  // A refused tap leaves no trace: no vibration, no sound and no event.
  if (!_puzzle.TakesTap(index)) return;
  Vibrate(vibrationClick);
  if (SoundManager::Instance) SoundManager::Instance->Play(SoundType::Click, 0.0f);
  _puzzle.SetWordButton(index, _puzzle.GetNextInputIndex(), false);
  RedrawAnswer();
  OnWordChanged.Raise();
  // Judged last, so handlers of OnWordChanged have seen the final letter before the win or lose
  // routine begins.
  if (_puzzle.Full()) CheckFinalWord();
}

int QuorbleManager::GetNextInputIndex() const { return _puzzle.GetNextInputIndex(); }

void QuorbleManager::SetWordButton(ButtonLetter* key, int slot, bool frozen) {
  _puzzle.SetWordButton(key->Index(), slot, frozen);
}

void QuorbleManager::TryResetLastLetter() { Follow(_puzzle.TryResetLastLetter()); }

void QuorbleManager::ResetAllLetters() { _puzzle.ResetAllLetters(); }

void QuorbleManager::OnDestroy() {
  if (_languageListener) GetStrings().OnLanguageChanged.Unsubscribe(_languageListener);
  _languageListener = 0;
}

void QuorbleManager::RedealForLanguage() {
  if (!_menuUI->ActiveSelf()) return;
  CreateButtons(current, false);
  RedrawAnswer();
}

Letters QuorbleManager::GetCurrentGatheredWord() const { return _puzzle.GetCurrentGatheredWord(); }

void QuorbleManager::CheckFinalWord() {
  Log("Check initialized");
  const bool right = _puzzle.CheckFinalWord();
  const std::string tail = Utf8Of(_puzzle.Word()) + ") != (tmp_word: " + Utf8Of(GetCurrentGatheredWord()) + ")";
  if (right) {
    StartCoroutine(FinalResultAvailablePlayer());
    Log(Repeat(REPLACEMENT, 2) + "! (current.Word: " + tail);
  } else {
    StartCoroutine(FinalResultErrorPlayer());
    Log(Repeat(REPLACEMENT, 2) + " " + Repeat(REPLACEMENT, 6) + " " + Repeat(REPLACEMENT, 5) + " (current.Word: " + tail);
  }
}

bool QuorbleManager::WordIsCorrect(bool& IsCompleted) const { return _puzzle.WordIsCorrect(IsCompleted); }

ButtonLetter* QuorbleManager::GetLetterByChar(Letter c) const { return KeyAt(_puzzle.GetLetterByChar(c)); }

// ---------------------------------------------------------------- hints

void QuorbleManager::FrozenRandomLetter() {
  // A hint can place a letter too, so its outcome goes through Follow, which judges the answer if
  // the puzzle asks for it.
  Follow(_puzzle.FrozenRandomLetter([this](int n) { return GetRandom().Range(0, n); }));
}

void QuorbleManager::ExplodeWrongLetters() { Follow(_puzzle.ExplodeWrongLetters()); }

// Null when the puzzle names no key, so the caller must test the result.
ButtonLetter* QuorbleManager::GetNextCorrectLetter() const { return KeyAt(_puzzle.GetNextCorrectLetter()); }

}  // namespace qb
