// Driver commands, tap targets and dump keys of the level subsystem: the start button,
// the letter keys, the answer row, typing and solving a word, the keyboard (the Tab key's
// skip, or the player's focus ring), and the level's state in the dump. (`tap continue`
// is the end window's, with its views.)
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "common/Alphabet.h"
#include "common/GlobalData.h"
#include "effects/KeyboardFocus.h"
#include "level/ButtonLetter.h"
#include "level/ButtonTapTopPlay.h"
#include "level/FieldInputRender.h"
#include "level/QuorbleManager.h"
#include "platform/core/Node.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "ui/WindowsManager.h"

namespace qb {

namespace {

QuorbleManager* Manager(Driver& d) { return d.GetRuntime().Refs().manager; }

bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

// The alphabet of the level being played (English before there is one).
Alphabet CurrentAlphabet(Driver& d) {
  QuorbleManager* m = Manager(d);
  return m ? m->CurrentAlphabet() : Alphabet();
}

// The keys a UTF-8 word from the script is typed on, in the level's alphabet (its case,
// its folds), or why it cannot be: not UTF-8, or a letter the keyboard has no key for.
Result<Letters> KeysOf(Driver& d, const std::string& word, const char* command) {
  const Alphabet alphabet = CurrentAlphabet(d);
  Result<Letters> keys = alphabet.Spell(word);
  if (!keys) return Fail(std::string(command) + " expects letters of the " + alphabet.Code() + " alphabet: " + keys.Error());
  return keys;
}

// `tap key L` and the typing commands: the first shown key with that letter.
void TapLetter(Driver& d, Letter letter) {
  const std::string what = "key " + Utf8Of(letter);
  QuorbleManager* m = Manager(d);
  ButtonLetter* key = m ? m->GetLetterByChar(letter) : nullptr;
  d.TapNode(key ? &key->GetNode() : nullptr, what);
}

std::string TapKey(Driver& d, const std::vector<std::string>& a) {
  if (a.size() != 1) return "tap key expects one letter or #INDEX";
  const std::string& w = a[0];
  if (w.size() > 1 && w[0] == '#') {
    int i = 0;
    if (!ParseCount(w.substr(1), i)) return "tap key #INDEX expects a key number from 0";
    QuorbleManager* m = Manager(d);
    Node* node = nullptr;
    if (m && i < static_cast<int>(m->lettersButtons.size()) && m->lettersButtons[static_cast<std::size_t>(i)])
      node = &m->lettersButtons[static_cast<std::size_t>(i)]->GetNode();
    d.TapNode(node, "key " + w);
    return "";
  }
  const Result<Letters> keys = KeysOf(d, w, "tap key");
  if (!keys) return keys.Error();
  if (keys->size() != 1) return "tap key expects one letter or #INDEX";
  TapLetter(d, keys->front());
  return "";
}

std::string Type(Driver& d, const std::vector<std::string>& a) {
  if (a.size() != 1) return "type expects one word";
  const Result<Letters> keys = KeysOf(d, a[0], "type");
  if (!keys) return keys.Error();
  for (Letter l : *keys) TapLetter(d, l);
  return "";
}

// Fills the free slots from the left with the word's letter for each slot, as a
// player who knows the word would; letters already typed stay as they are.
std::string Solve(Driver& d, const std::vector<std::string>& a) {
  if (!a.empty()) return "solve takes no arguments";
  QuorbleManager* m = Manager(d);
  if (!m) {
    d.LogLine("driver: nothing to tap: solve (no level)");
    return "";
  }
  const Letters word = m->Word();
  for (std::size_t step = 0; step < word.size(); ++step) {
    if (m->LockClickButtons()) break;
    const int slot = m->GetNextInputIndex();
    if (slot < 0) break;
    const Letter want = word[static_cast<std::size_t>(slot)];
    if (!m->GetLetterByChar(want)) {
      d.LogLine("driver: nothing to tap: key " + Utf8Of(want));
      break;
    }
    TapLetter(d, want);
    if (m->GetNextInputIndex() == slot) break;  // the tap did not land: stop, do not spin
  }
  return "";
}

// What `key tab` is: the level designer's skip (the driver's own, as in a window opened
// with --dev), or, after `keyboard player`, Tab as a player's window delivers it.
struct KeyboardMode {
  bool playerTab = false;
};

std::string PressKey(Driver& d, const std::vector<std::string>& a, const KeyboardMode& mode) {
  static constexpr const char* NAMES =
      "key expects one key name "
      "(tab, shift+tab, enter, space, escape, backspace, left, right, up, down or a letter)";
  if (a.size() != 1) return NAMES;
  // The names are ASCII; anything else is a letter, typed as the keyboard's text.
  std::string k = a[0];
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  Input& input = d.GetRuntime().GetEngine().GetInput();
  if (k == "tab") {
    input.PressKey(mode.playerTab ? Key::FocusNext : Key::Tab);
  } else if (k == "shift+tab") {
    input.PressKey(Key::FocusPrevious);
  } else if (k == "enter") {
    input.PressKey(Key::Return);
  } else if (k == "space") {
    input.PressKey(Key::Space);
  } else if (k == "escape") {
    input.PressKey(Key::Escape);
  } else if (k == "backspace") {
    input.PressKey(Key::Backspace);
  } else if (k == "left" || k == "right" || k == "up" || k == "down") {
    input.PressKey(k == "left" ? Key::Left : k == "right" ? Key::Right : k == "up" ? Key::Up : Key::Down);
  } else if (const Result<Letters> typed = LettersFromUtf8(a[0]); typed && typed->size() == 1) {
    input.TypeText(a[0]);
  } else {
    return NAMES;
  }
  d.RunFrames(1);
  return "";
}

// The focused control by its node path under its canvas (as `layout` names it) and the
// box the ring stands around, or null.
nlohmann::json FocusOf(const KeyboardFocus* focus) {
  const Node* n = focus ? focus->Focused() : nullptr;
  if (!n) return nullptr;
  std::string name;
  for (const Node* p = n; p && !p->GetComponent<Canvas>(); p = p->Parent())
    name = name.empty() ? p->Name() : p->Name() + "/" + name;
  const Rect r = focus->FocusedScreenRect();
  return {{"name", name}, {"rect", {r.x, r.y, r.width, r.height}}};
}

void DumpLevel(Driver& d, nlohmann::json& out) {
  Runtime& rt = d.GetRuntime();
  GameSceneRefs& r = rt.Refs();
  QuorbleManager* m = r.manager;
  // Read without the creating read, so a dump never writes to the store.
  out["level_index"] = rt.Prefs().GetInt(GlobalData::KEY_CURRENT_LEVEL_INDEX, 0);
  out["focus"] = FocusOf(r.keyboardFocus);
  if (!m) {
    for (const char* k : {"word", "answer", "window"}) out[k] = nullptr;
    out["frozen"] = nlohmann::json::array();
    out["keys"] = nlohmann::json::array();
    for (const char* k : {"menu", "letters_ui", "bonuses_ui", "locked"}) out[k] = false;
    return;
  }
  const Letters& word = m->Word();
  Letters answer(word.size(), Letter{U'_'});
  std::vector<int> frozen;
  for (const WordLetter& l : m->WordLetters()) {
    if (l.Index() >= 0 && l.Index() < static_cast<int>(answer.size()) && l.ButtonLetter())
      answer[static_cast<std::size_t>(l.Index())] = l.ButtonLetter()->Value();
    if (l.IsFrozen()) frozen.push_back(l.Index());
  }
  std::sort(frozen.begin(), frozen.end());
  out["word"] = Utf8Of(word);
  out["answer"] = Utf8Of(answer);
  out["frozen"] = frozen;
  nlohmann::json keys = nlohmann::json::array();
  for (ButtonLetter* key : m->lettersButtons) {
    if (!key) continue;
    keys.push_back(
        {{"letter", Utf8Of(key->Value())}, {"shown", key->GetNode().ActiveSelf()}, {"highlighted", key->IsHighlighted()}});
  }
  out["keys"] = keys;
  out["menu"] = Shown(r.menuUI);
  out["letters_ui"] = Shown(r.lettersUI);
  out["bonuses_ui"] = Shown(r.bonusesUI);
  out["locked"] = m->LockClickButtons();
  std::optional<std::string> window;
  if (r.windows) window = r.windows->CurrentWindowName();
  out["window"] = window ? nlohmann::json(*window) : nlohmann::json(nullptr);
}

}  // namespace

void RegisterLevelCommands(Driver& d) {
  d.AddTap("start", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "tap start takes no arguments";
    ButtonTapTopPlay* start = dr.GetRuntime().Refs().startButton;
    dr.TapNode(start ? &start->GetNode() : nullptr, "start");
    return "";
  });
  d.AddTap("key", TapKey);
  d.AddTap("answer", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "tap answer takes no arguments";
    FieldInputRender* row = dr.GetRuntime().Refs().answerTapArea;
    dr.TapNode(row ? &row->GetNode() : nullptr, "answer");
    return "";
  });
  d.AddCommand("type", Type);
  d.AddCommand("solve", Solve);
  auto mode = std::make_shared<KeyboardMode>();
  d.AddCommand("key", [mode](Driver& dr, const std::vector<std::string>& a) { return PressKey(dr, a, *mode); });
  d.AddCommand("keyboard", [mode](Driver&, const std::vector<std::string>& a) -> std::string {
    if (a.size() != 1 || (a[0] != "player" && a[0] != "designer")) return "keyboard expects player or designer";
    mode->playerTab = a[0] == "player";
    return "";
  });
  d.AddDumpKeys(DumpLevel);
}

}  // namespace qb
