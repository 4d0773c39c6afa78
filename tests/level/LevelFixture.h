// A level screen for the level-play tests: the real level screen builder (keys, answer
// row, menu, groups) and the world's pivot, on an engine with an in-memory preferences
// store and the UI event system; the other subsystems are quiet stand-ins
// (QuietCollaborators.h), but for a bonus controller with its two bonuses and a strike
// controller when the test asks. Words and key and slot
// counts are the test's; runs are seeded so every deal repeats.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "deformation/TestDeform.h"
#include "economy/BonusBomb.h"
#include "economy/BonusLamp.h"
#include "economy/BonusesController.h"
#include "level/ButtonInputRender.h"
#include "level/ButtonLetter.h"
#include "level/ButtonTapTopPlay.h"
#include "level/EndGameController.h"
#include "level/FieldInputRender.h"
#include "level/InputFieldRenderController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "tests/level/QuietCollaborators.h"

namespace qb::test {

constexpr double FRAME = 1.0 / 60.0;

inline ObjectTemplate PlainModel(const std::string& name) {
  return ObjectTemplate{name, [](Node& root) { root.CreateChild("Body"); }};
}

// The first run seed whose engine generator draws `k` first from [0, n): with n missing
// letters, the lamp then freezes the k-th of them.
inline std::uint64_t SeedWhoseLampPicks(int n, int k) {
  for (std::uint64_t seed = 1;; ++seed) {
    Engine probe;
    probe.Seed(seed);
    if (probe.GetRandom().Range(0, n) == k) return seed;
  }
}

struct LevelSetup {
  std::vector<std::string> words{"CAT"};
  int keyCount = 12;
  int slotCount = 10;
  std::uint64_t seed = 1;
  int money = 50;
  bool withBonuses = false;  // a bonus controller with a bomb and a lamp
  bool withDeform = false;   // a strike controller (inactive) to hold the restored fraction
};

class LevelScene {
 public:
  Engine e;
  MemoryPrefs prefs;
  EventSystem events;
  GameContent content;
  GameSceneRefs refs;
  QuorbleManager* m = nullptr;
  BonusBomb* bomb = nullptr;
  BonusLamp* lamp = nullptr;
  // Counts of what the controller announced.
  int gameStarts = 0, retries = 0, wordChanges = 0, indexChanges = 0;
  std::vector<bool> gameEnds;

  // `language`: played in that language of the shipped content/languages (saved as the
  // setting), the words its answers; empty: English with no language content, as bare
  // level records have.
  // `loaded`: the levels and languages of a content folder read by the loaders, in place
  // of the setup's words and the shipped languages.
  // `beforeWiring` runs just before the wiring: a test may take a collaborator away.
  explicit LevelScene(const LevelSetup& setup = {}, const std::string& language = "", const GameContent* loaded = nullptr,
                      const std::function<void(GameSceneRefs&)>& beforeWiring = nullptr) {
    e.Seed(setup.seed);
    e.GetServices().prefs = &prefs;
    e.GetInput().SetScreenSize(720, 1280);
    e.AddModule(&events);
    content.levelTuning.keyCount = setup.keyCount;
    content.levelTuning.slotCount = setup.slotCount;
    // Two backdrops, as the game has: each level start draws one clock-seeded pick
    // before the deal, and the deal's draws must be seen after it.
    content.levelTuning.backdrops = {Material{}, Material{}};
    if (!language.empty()) {
      const Result<void> read = LoadLanguageContent(std::string(QB_SOURCE_DIR) + "/content", content);
      EXPECT_TRUE(read) << read.Error();
      prefs.SetString(QuorbleManager::PREFS_SETTINGS_LANGUAGE, language);
    }
    if (loaded) {
      content.languages = loaded->languages;
      content.levels = loaded->levels;
    }
    for (const std::string& w : loaded ? std::vector<std::string>{} : setup.words) {
      QuorbleDataObject level;
      level.resultWord = w;
      if (auto alphabet = content.languages.find(language); alphabet != content.languages.end()) {
        const Result<Letters> answer = alphabet->second.Spell(w);
        EXPECT_TRUE(answer) << answer.Error();
        if (answer) level.answers[language] = *answer;
      }
      level.money = setup.money;
      level.model = PlainModel("Model_" + w);
      content.levels.push_back(level);
    }
    e.BeginBuild();
    Node& world = e.CreateNode("World");
    Node& canvas = e.CreateNode("Canvas");
    refs.canvas = &canvas.AddComponent<Canvas>();
    refs.world = &world;
    SceneBuild b{e, content, refs, canvas, world};
    Node& pivot = world.CreateChild("ModelPivot");
    pivot.SetLocalPosition({0, 1, 0});
    refs.pivot = &pivot;
    BuildLevelUi(b);
    if (setup.withBonuses) {
      Node& n = e.CreateNode("BonusesController");
      auto& controller = n.AddComponent<BonusesController>();
      bomb = &n.AddComponent<BonusBomb>();
      bomb->BonusName = "Bomb";
      bomb->_bonusType = BonusType::Bomb;
      bomb->_manager = refs.manager;
      lamp = &n.AddComponent<BonusLamp>();
      lamp->BonusName = "Lamp";
      lamp->_bonusType = BonusType::Lamp;
      lamp->_manager = refs.manager;
      controller._bonuses = {bomb, lamp};
      refs.bonuses = &controller;
    }
    if (setup.withDeform) {
      Node& n = e.CreateNode("Strike");
      n.SetActive(false);
      refs.deform = &n.AddComponent<TestDeform>();
    }
    AddQuietCollaborators(e, refs);
    if (beforeWiring) beforeWiring(refs);
    WireLevel(b);
    m = refs.manager;
    m->OnGameStart.Subscribe([this] { ++gameStarts; });
    m->OnGameEnd.Subscribe([this](bool solved) { gameEnds.push_back(solved); });
    m->OnRetry.Subscribe([this] { ++retries; });
    m->OnWordChanged.Subscribe([this] { ++wordChanges; });
    m->OnLevelIndexChanged.Subscribe([this] { ++indexChanges; });
    e.EndBuild();
  }
  ~LevelScene() { e.RemoveModule(&events); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(FRAME);
  }
  // Runs frames until `seconds` of game time have passed.
  void Wait(double seconds) {
    const double until = e.GetTime().timeExact + seconds;
    while (e.GetTime().timeExact + 1e-9 < until) e.RunFrame(FRAME);
  }

  // A touch down in one frame and up in the next, at the centre of a shown node.
  void Tap(Node& node) {
    Vec2 p = node.GetComponent<RectTransform>()->ScreenRect().Center();
    e.GetInput().FingerDown(0, p);
    e.RunFrame(FRAME);
    e.GetInput().FingerUp(0);
    e.RunFrame(FRAME);
  }
  void TapStart() { Tap(refs.startButton->GetNode()); }
  void TapAnswer() { Tap(refs.answerTapArea->GetNode()); }
  ButtonLetter& Key(int i) { return *m->lettersButtons[static_cast<std::size_t>(i)]; }
  void TapKey(int i) { Tap(Key(i).GetNode()); }
  static Letters Spelt(const std::string& utf8) { return *LettersFromUtf8(utf8); }
  // Taps the first shown key carrying `letter`; fails the test when there is none.
  void TapLetter(Letter letter) {
    ButtonLetter* key = m->GetLetterByChar(letter);
    ASSERT_NE(key, nullptr) << "no shown key for " << Utf8Of(letter);
    Tap(key->GetNode());
  }
  void TapLetter(char letter) { TapLetter(Letter{static_cast<char32_t>(letter)}); }
  void Type(const std::string& word) {
    for (Letter c : Spelt(word)) TapLetter(c);
  }
  // Deals the keyboard by hand, so a test can name the keys it needs.
  void SetKeys(const std::string& utf8) {
    const Letters letters = Spelt(utf8);
    for (std::size_t i = 0; i < m->lettersButtons.size(); ++i) {
      ButtonLetter& k = Key(static_cast<int>(i));
      k.GetNode().SetActive(i < letters.size());
      if (i < letters.size()) k.Create(m, letters[i], static_cast<int>(i));
    }
  }
  // The answer row as the player reads it: letters in slot order, '_' for a gap.
  std::string Answer() const {
    Letters a(m->Word().size(), Letter{U'_'});
    for (const WordLetter& l : m->WordLetters()) a[static_cast<std::size_t>(l.Index())] = l.ButtonLetter()->Value();
    return Utf8Of(a);
  }
  std::string KeyLetters() {
    Letters s;
    for (ButtonLetter* k : m->lettersButtons) s.push_back(k->Value());
    return Utf8Of(s);
  }
  InputFieldRenderController& Row() { return *refs.answerRow; }
  ButtonInputRender& Slot(int i) { return *Row()._inputLetters[static_cast<std::size_t>(i)]; }
  Image& SlotImage(int i) { return *Slot(i).bttn->GetComponent<Image>(); }
};

}  // namespace qb::test
