#include "level/QuorbleManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "ads/AdAdapterController.h"
#include "analytics/GameAnalyticsController.h"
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
#include "level/GlobalData.h"
#include "level/InputFieldRenderController.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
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

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Shown(const ButtonLetter* key) { return key && key->GetNode().ActiveSelf(); }

}  // namespace

// ---------------------------------------------------------------- saved level index

PlayerPrefs& QuorbleManager::Prefs() {
  PlayerPrefs* prefs = GetServices().prefs;
  return prefs ? *prefs : _fallbackPrefs;
}

int QuorbleManager::currentLevelIndex() { return GlobalData::CurrentLevelIndex(Prefs()); }

void QuorbleManager::SetCurrentLevelIndex(int value) {
  GlobalData::SetCurrentLevelIndex(Prefs(), value);
  OnLevelIndexChanged.Raise();
}

// ---------------------------------------------------------------- start-up

void QuorbleManager::Awake() {
  // The order matters: analytics first, so that its level-start report is the first
  // handler of OnGameStart; the ad gate before our start-tap handler, so that its
  // interstitial clock sees the tap first.
  if (_gameAnalytics) _gameAnalytics->Init();
  if (_soundManager) _soundManager->Init();
  if (_playerData) _playerData->Init();
  if (_hammersCollection) {
    _hammersCollection->Init();
    const auto& items = _hammersCollection->DataItems();
    if (!items.empty() && items.front()) items.front()->SetPurchaseState(true);
  }
  if (_hammerEffectController) _hammerEffectController->Init();
  if (_bonusesController) _bonusesController->RechargeBonuses();
  if (_endGameController) _endGameController->Init();
  if (_levelView) _levelView->Init();
  if (_bombView) _bombView->Init();
  if (_lampView) _lampView->Init();
  if (_skipButtonView) _skipButtonView->Init();
  SetShown(_menuUI, true);
  BlockInput();
  if (_hammerEffectController) _hammerEffectController->ResetLookPoint();
  if (_adAdapter) _adAdapter->Init();
  if (buttonTapTopPlay)
    if (auto* tap = buttonTapTopPlay->GetComponent<ButtonTapTopPlay>()) tap->OnTap.Subscribe([this] { OnStartTap(); });
}

void QuorbleManager::Start() {
  GetEngine().SetTargetFrameRate(TARGET_FRAME_RATE);
  lockClickButtons = false;
  _wordLetters.clear();
  // Every launch begins with the first level; an index saved by an earlier launch is
  // deliberately not resumed.
  SetCurrentLevelIndex(0);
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
  if (buttonTapTopPlay) SetShown(&buttonTapTopPlay->GetNode(), true);
  LevelStart();
}

void QuorbleManager::OnStartTap() {
  SetShown(_menuUI, false);
  SetShown(_bonuses, true);
  SetShown(_lettersUI, true);
  UnlockInput();
  if (_tutorialController) _tutorialController->Init();
}

void QuorbleManager::LevelStart() {
  if (_endGameController) _endGameController->UpdateValues();
  OnGameStart.Raise();
}

// ---------------------------------------------------------------- frame callbacks

void QuorbleManager::Update() {
  if (GetInput().GetKeyDown(Key::Tab)) CreateSkip();
  if (_continueWhenReady && levels[static_cast<std::size_t>(NextLevelIndex())].ModelReady()) {
    _continueWhenReady = false;
    ContinueLevel();
  }
}

void QuorbleManager::FixedUpdate() {
  if (!currentObject || !pointPivotObject) return;
  pointPivotObject->Rotate({0.0f, pointSpeedRotation, 0.0f}, true);
}

// ---------------------------------------------------------------- level flow

void QuorbleManager::Create(const QuorbleDataObject& obj) {
  Engine& engine = GetEngine();
  if (currentObject) engine.Destroy(currentObject);
  // The win's reveal leaves the intact copy beside the level object under the pivot;
  // it goes with the level it belongs to, or every solved object would pile up.
  if (pointPivotObject)
    for (Node* child : pointPivotObject->Children())
      if (child != currentObject) engine.Destroy(child);
  currentObject = engine.Instantiate(obj.Model());
  if (pointPivotObject) {
    currentObject->SetPosition(pointPivotObject->Position());
    currentObject->SetParent(pointPivotObject, true);
  }
  _wordIsCompleted = false;
  _levelEnded = false;
  if (_deform) _deform->UpdateValues();
  _wordLetters.clear();
  CreateButtons(obj, false);
  RedrawAnswer();
}

int QuorbleManager::NextLevelIndex() {
  const int i = currentLevelIndex();
  // An index outside the list (only a damaged store could hold one) starts over too.
  return (i >= 0 && i + 1 <= LevelsCount() - 1) ? i + 1 : 0;
}

void QuorbleManager::CreateNext() {
  SetCurrentLevelIndex(NextLevelIndex());
  if (levels.empty()) return;
  current = levels[static_cast<std::size_t>(currentLevelIndex())];
  if (_bonusesController) _bonusesController->RechargeBonuses();
  Create(current);
  if (buttonTapTopPlay) SetShown(&buttonTapTopPlay->GetNode(), true);
  SetShown(_menuUI, true);
  LevelStart();
  _levelTransitionInitialized = false;
}

void QuorbleManager::ContinueLevel() {
  if (_levelTransitionInitialized) return;
  // In a browser the next level's model may still be on its way: the end window stays
  // until it is in, then play moves on by itself.
  if (!levels.empty() && !levels[static_cast<std::size_t>(NextLevelIndex())].ModelReady()) {
    _continueWhenReady = true;
    return;
  }
  const bool interstitial = _adAdapter && _adAdapter->CanShowInterstitial();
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

void QuorbleManager::CreateRetry(const QuorbleDataObject&) {
  OnRetry.Raise();
  ResetAllLetters();
  RedrawAnswer();
}

void QuorbleManager::CreateSkip() {
  // A solved word belongs to the win sequence; an ended level is over.
  if (_wordIsCompleted || _levelEnded) return;
  _levelEnded = true;
  if (_hammerEffectController) _hammerEffectController->ResetLookPoint();
  BlockInput();
  SetRandomBackground();
  lockClickButtons = false;
  if (particleManager) particleManager->Stop();
  SetShown(_lettersUI, false);
  SetShown(_bonuses, false);
  if (_hammerEffectController) _hammerEffectController->IsStopped = false;
  if (_endGameController) _endGameController->EndGame(false);
  OnGameEnd.Raise(false);
  if (windowsManager) windowsManager->OpenWindow(END_WINDOW);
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
  const int i = random.Next(static_cast<int>(backgroundsMaterials.size()));
  if (backgroundPlane) backgroundPlane->material = backgroundsMaterials[static_cast<std::size_t>(i)];
}

void QuorbleManager::StartLevelTransition() {
  if (windowsManager) windowsManager->OpenWindow(END_WINDOW);
}

Routine QuorbleManager::FinalResultAvailablePlayer() {
  if (_hammerEffectController) _hammerEffectController->ResetLookPoint();
  BlockInput();
  if (_hammerEffectController) _hammerEffectController->IsStopped = false;
  co_await WaitSeconds{WIN_DELAY_SECONDS};
  if (SoundManager::Instance) SoundManager::Instance->Play(SoundType::Victoty, 0.0f);
  if (_deform) _deform->PlayRevealEffect();
  if (_inputFieldRenderController) _inputFieldRenderController->PlayWinEffect();
  co_await WaitSeconds{WIN_SHOW_SECONDS};
  SetRandomBackground();
  lockClickButtons = false;
  if (particleManager) particleManager->Stop();
  SetShown(_lettersUI, false);
  SetShown(_bonuses, false);
  if (_hammerEffectController) _hammerEffectController->IsStopped = false;
  _levelEnded = true;
  if (_endGameController) _endGameController->EndGame(true);
  OnGameEnd.Raise(true);
  StartLevelTransition();
  co_await NextFrame{};
}

Routine QuorbleManager::FinalResultErrorPlayer() {
  if (SoundManager::Instance) SoundManager::Instance->Play(SoundType::Fail, 0.0f);
  if (_inputFieldRenderController) _inputFieldRenderController->PlayLoseEffect();
  co_await WaitSeconds{LOSE_SECONDS};
  // Skipped meanwhile: the level is over, there is nothing to try again.
  if (_levelEnded) {
    lockClickButtons = false;
    co_return;
  }
  Vibrate(vibrationFail);
  CreateRetry(current);
  lockClickButtons = false;
  OnWordChanged.Raise();
}

void QuorbleManager::Vibrate(int milliseconds) { AndroidVibration::Vibrate(milliseconds); }

void QuorbleManager::SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void QuorbleManager::RedrawAnswer() {
  if (_inputFieldRenderController) _inputFieldRenderController->UpdateView();
}

// ---------------------------------------------------------------- word puzzle

char QuorbleManager::RandomChar(SystemRandom& random) {
  return CHARS_UPREGISTR[random.Next(26)];
}

void QuorbleManager::CreateButtons(const QuorbleDataObject& obj, bool) {
  _wordLetters.clear();
  const std::string word = obj.Word();
  if (word.empty()) return;
  // One generator for the whole deal: all filler draws first, in slot order, then
  // the shuffle draws, so a seeded run deals the same keyboard every time.
  SystemRandom random = GetEngine().NewSystemRandom();
  std::vector<char> buffer(lettersButtons.size(), ' ');
  for (ButtonLetter* key : lettersButtons)
    if (key) key->GetNode().SetActive(false);
  const std::size_t n = std::min(word.size(), buffer.size());
  for (std::size_t i = 0; i < n; ++i) buffer[i] = word[i];
  for (std::size_t i = n; i < buffer.size(); ++i) buffer[i] = RandomChar(random);
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(random.Next(static_cast<int>(i) + 1));
    std::swap(buffer[i], buffer[k]);
  }
  for (std::size_t i = 0; i < lettersButtons.size(); ++i) {
    ButtonLetter* key = lettersButtons[i];
    if (!key) continue;
    key->GetNode().SetActive(true);
    key->Create(this, buffer[i], static_cast<int>(i));
  }
}

void QuorbleManager::ActionButtonClick(int index) {
  if (lockClickButtons) return;
  if (index < 0 || index >= static_cast<int>(lettersButtons.size()) || !lettersButtons[static_cast<std::size_t>(index)]) return;
  const int slot = GetNextInputIndex();
  // A full answer has already locked the keyboard, so this only stops a stray click
  // (a key of a level without a word) from placing a letter nowhere.
  if (slot < 0) return;
  Vibrate(vibrationClick);
  if (SoundManager::Instance) SoundManager::Instance->Play(SoundType::Click, 0.0f);
  SetWordButton(lettersButtons[static_cast<std::size_t>(index)], slot, false);
  RedrawAnswer();
  OnWordChanged.Raise();
  if (_wordLetters.size() >= current.Word().size()) CheckFinalWord();
}

int QuorbleManager::GetNextInputIndex() const {
  const int n = static_cast<int>(current.Word().size());
  for (int slot = 0; slot < n; ++slot) {
    bool taken = std::any_of(_wordLetters.begin(), _wordLetters.end(), [slot](const WordLetter& l) { return l.Index() == slot; });
    if (!taken) return slot;
  }
  return -1;
}

void QuorbleManager::SetWordButton(ButtonLetter* key, int slot, bool frozen) {
  _wordLetters.emplace_back(frozen, key, slot);
  if (key) key->GetNode().SetActive(false);
}

void QuorbleManager::TryResetLastLetter() {
  if (_wordLetters.empty()) return;
  auto last = _wordLetters.end();
  for (auto it = _wordLetters.begin(); it != _wordLetters.end(); ++it)
    if (!it->IsFrozen() && (last == _wordLetters.end() || it->Index() > last->Index())) last = it;
  if (last == _wordLetters.end()) return;
  if (ButtonLetter* key = last->ButtonLetter()) key->GetNode().SetActive(true);
  _wordLetters.erase(last);
  RedrawAnswer();
}

void QuorbleManager::ResetAllLetters() {
  std::vector<WordLetter> kept;
  for (const WordLetter& l : _wordLetters) {
    if (l.IsFrozen()) {
      kept.push_back(l);
    } else if (ButtonLetter* key = l.ButtonLetter()) {
      key->GetNode().SetActive(true);
    }
  }
  _wordLetters = std::move(kept);
}

std::string QuorbleManager::GetCurrentGatheredWord() const {
  std::vector<WordLetter> sorted = _wordLetters;
  std::stable_sort(sorted.begin(), sorted.end(), [](const WordLetter& a, const WordLetter& b) { return a.Index() < b.Index(); });
  std::string g;
  for (const WordLetter& l : sorted)
    if (l.ButtonLetter()) g += l.ButtonLetter()->Value();
  const auto first = g.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = g.find_last_not_of(' ');
  return g.substr(first, last - first + 1);
}

void QuorbleManager::CheckFinalWord() {
  Log("Check initialized");
  lockClickButtons = true;
  const std::string word = current.Word();
  const std::string g = GetCurrentGatheredWord();
  const std::string tail = word + ") != (tmp_word: " + g + ")";
  if (g == word) {
    _wordIsCompleted = true;
    StartCoroutine(FinalResultAvailablePlayer());
    Log(Repeat(REPLACEMENT, 2) + "! (current.Word: " + tail);
  } else {
    StartCoroutine(FinalResultErrorPlayer());
    Log(Repeat(REPLACEMENT, 2) + " " + Repeat(REPLACEMENT, 6) + " " + Repeat(REPLACEMENT, 5) + " (current.Word: " + tail);
  }
}

bool QuorbleManager::WordIsCorrect(bool& IsCompleted) const {
  IsCompleted = false;
  const std::string word = current.Word();
  for (const WordLetter& l : _wordLetters) {
    const int slot = l.Index();
    if (slot < 0 || slot >= static_cast<int>(word.size()) || !l.ButtonLetter()) return false;
    if (l.ButtonLetter()->Value() != word[static_cast<std::size_t>(slot)]) return false;
  }
  IsCompleted = _wordLetters.size() == word.size();
  return true;
}

ButtonLetter* QuorbleManager::GetLetterByChar(const std::string& c) const {
  const std::string wanted = Lower(c);
  for (ButtonLetter* key : lettersButtons)
    if (Shown(key) && key->BttnText() && Lower(key->BttnText()->text) == wanted) return key;
  return nullptr;
}

// ---------------------------------------------------------------- hints

void QuorbleManager::FrozenRandomLetter() {
  if (lockClickButtons) return;
  bool completed = false;
  if (WordIsCorrect(completed)) {
    Log(std::string("word is correct->") + (completed ? "True" : "False"));
    if (completed) return;
  } else {
    Log("word is not correct");
    ResetAllLetters();
  }
  const std::string word = current.Word();
  struct Missing {
    char letter;
    int slot;
  };
  std::vector<Missing> missing;
  for (int i = 0; i < static_cast<int>(word.size()); ++i) {
    const char want = word[static_cast<std::size_t>(i)];
    bool right = std::any_of(_wordLetters.begin(), _wordLetters.end(), [&](const WordLetter& l) {
      return l.Index() == i && l.ButtonLetter() && l.ButtonLetter()->Value() == want;
    });
    if (!right) missing.push_back({want, i});
  }
  if (!missing.empty()) {
    const Missing& pick = missing[static_cast<std::size_t>(GetRandom().Range(0, static_cast<int>(missing.size())))];
    if (ButtonLetter* key = GetLetterByChar(std::string(1, pick.letter))) {
      SetWordButton(key, pick.slot, true);
      Log(std::string(1, pick.letter));
    }
  }
  RedrawAnswer();
  if (_wordLetters.size() >= word.size()) CheckFinalWord();
}

void QuorbleManager::ExplodeWrongLetters() {
  if (lockClickButtons) return;
  bool completed = false;
  if (!WordIsCorrect(completed)) {
    ResetAllLetters();
  } else if (completed) {
    return;
  }
  const std::string word = current.Word();
  std::vector<bool> reserved(lettersButtons.size(), false);
  for (char want : word) {
    for (std::size_t k = 0; k < lettersButtons.size(); ++k) {
      ButtonLetter* key = lettersButtons[k];
      if (!reserved[k] && Shown(key) && key->Value() == want) {
        reserved[k] = true;
        break;
      }
    }
  }
  std::vector<ButtonLetter*> doomed;
  for (std::size_t k = 0; k < lettersButtons.size(); ++k)
    if (!reserved[k] && Shown(lettersButtons[k])) doomed.push_back(lettersButtons[k]);
  for (ButtonLetter* key : doomed) {
    key->GetNode().SetActive(false);
    key->PlayExplosionEffect();
  }
  RedrawAnswer();
}

ButtonLetter* QuorbleManager::GetNextCorrectLetter() const {
  bool completed = false;
  if (!WordIsCorrect(completed) || completed) return nullptr;
  const std::string word = current.Word();
  for (int i = 0; i < static_cast<int>(word.size()); ++i) {
    const char want = word[static_cast<std::size_t>(i)];
    bool right = std::any_of(_wordLetters.begin(), _wordLetters.end(), [&](const WordLetter& l) {
      return l.Index() == i && l.ButtonLetter() && l.ButtonLetter()->Value() == want;
    });
    if (!right) return GetLetterByChar(std::string(1, want));
  }
  return nullptr;
}

}  // namespace qb
