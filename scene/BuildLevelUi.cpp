// Builds the level screen: the level controller and its result keeper, the menu with
// the full-screen start button, the letter keyboard, the answer row and the (empty)
// bonus group that the HUD fills, and the object's area that the camera frames. Sizes,
// counts and colours come from the "level" tuning. Upright, the keys and the row run
// along the bottom of the 1080-wide canvas; on a landscape canvas the same arrangement
// stands in a column at the right and the object is framed in the area beside it.
#include <string>

#include "effects/KeyboardFocus.h"
#include "hammer/ObjectFraming.h"
#include "level/BurstEffect.h"
#include "level/ButtonInputRender.h"
#include "level/ButtonLetter.h"
#include "level/ButtonTapTopPlay.h"
#include "level/EndGameController.h"
#include "level/FieldInputRender.h"
#include "level/InputFieldRenderController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"
#include "scene/content/ModelPlacement.h"

namespace qb {

namespace {

// Above every other canvas (the guide's draws beneath the main one).
constexpr int FOCUS_SORTING_ORDER = 100;

Node& StretchedGroup(Node& parent, const char* name) {
  Node& n = parent.CreateChild(name);
  n.AddComponent<RectTransform>().Stretch();
  return n;
}

Text& Label(Node& parent, const std::string& text, float fontSize, Color color) {
  Node& n = parent.CreateChild("Label");
  n.AddComponent<RectTransform>().Stretch();
  auto& t = n.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

// Returns the prompt's pill, which the keyboard's focus rings for the start button.
Node& BuildMenu(SceneBuild& b, QuorbleManager& manager) {
  const LevelTuning& t = b.content.levelTuning;
  Node& menu = StretchedGroup(b.canvas, "Menu");
  b.refs.menuUI = &menu;

  // The whole screen is the start button; the title and prompt sit on top of it
  // without taking touches.
  Node& start = StretchedGroup(menu, "StartButton");
  auto& shade = start.AddComponent<Image>();
  shade.shape = ImageShape::Rect;
  shade.color = t.colors.menuShade;
  auto& button = start.AddComponent<Button>();
  auto& tap = start.AddComponent<ButtonTapTopPlay>();
  button.onClick.Subscribe([&tap] { tap.OnTapPressed(); });
  manager.buttonTapTopPlay = &button;
  b.refs.startButton = &tap;

  Node& title = menu.CreateChild("Title");
  title.AddComponent<RectTransform>().insideSafeArea = true;
  title.GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -t.layout.titleTop}, {1000.0f, t.layout.titleFontSize * 1.4f});
  auto& titleText = title.AddComponent<Text>();
  Localize(titleText, b.engine.GetStrings(), "menu.title");
  titleText.fontSize = t.layout.titleFontSize;
  titleText.color = t.colors.title;

  // The prompt sits on a pill of its own: on the lighter skies white alone would not read.
  const Vec2 promptSize{t.layout.promptFontSize * 9.0f, t.layout.promptFontSize * 1.6f};
  Node& promptPill = menu.CreateChild("PromptPill");
  promptPill.AddComponent<RectTransform>().insideSafeArea = true;
  promptPill.GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, t.layout.promptBottom}, promptSize);
  auto& pill = promptPill.AddComponent<Image>();
  pill.shape = ImageShape::Rounded;
  pill.color = t.colors.promptPill;
  pill.raycastTarget = false;
  Node& prompt = menu.CreateChild("Prompt");
  prompt.AddComponent<RectTransform>().insideSafeArea = true;
  prompt.GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, t.layout.promptBottom},
                                              {1000.0f, t.layout.promptFontSize * 1.5f});
  auto& promptText = prompt.AddComponent<Text>();
  Localize(promptText, b.engine.GetStrings(), "menu.prompt");
  promptText.fontSize = t.layout.promptFontSize;
  promptText.color = t.colors.prompt;
  return promptPill;
}

// The keyboard's focus ring, on a canvas of its own above every screen, window and ad.
void BuildFocusRing(SceneBuild& b, const Node& startRing) {
  Node& ringCanvas = b.engine.CreateNode("FocusCanvas");
  auto& canvas = ringCanvas.AddComponent<Canvas>();
  canvas.fit = b.content.ui.layout.canvas;
  canvas.sortingOrder = FOCUS_SORTING_ORDER;
  auto& focus = ringCanvas.AddComponent<KeyboardFocus>();
  for (int i = 0; i < 8; ++i) {
    Node& bar = ringCanvas.CreateChild(i < 4 ? "Inner" : "Outer");
    auto& rect = bar.AddComponent<RectTransform>();
    auto& img = bar.AddComponent<Image>();
    img.shape = ImageShape::Rect;
    img.color = i < 4 ? focus.innerColor : focus.outerColor;
    img.raycastTarget = false;
    bar.SetActive(false);
    focus.bars.push_back(&rect);
  }
  if (b.refs.manager && b.refs.manager->buttonTapTopPlay)
    focus.ringAround[&b.refs.manager->buttonTapTopPlay->GetNode()] = &startRing;
  b.refs.keyboardFocus = &focus;
}

ObjectTemplate ExplosionTemplate(const LevelTuning& t) {
  const Vec2 size = t.layout.keySize * 1.1f;
  const Color color = t.colors.explosion;
  return ObjectTemplate{"KeyExplosion", [size, color](Node& root) {
                          root.AddComponent<RectTransform>().Place({0.5f, 0.0f}, {}, size);
                          auto& img = root.AddComponent<Image>();
                          img.shape = ImageShape::Circle;
                          img.color = color;
                          img.raycastTarget = false;
                          root.AddComponent<BurstEffect>();
                        }};
}

void BuildKeyboard(SceneBuild& b, Node& letters, QuorbleManager& manager) {
  const LevelTuning& t = b.content.levelTuning;
  const LevelLayout& l = t.layout;
  Node& keyboard = StretchedGroup(letters, "Keyboard");
  const ObjectTemplate explosion = ExplosionTemplate(t);
  const int perRow = l.keysPerRow;
  const int rows = (t.keyCount + perRow - 1) / perRow;
  for (int i = 0; i < t.keyCount; ++i) {
    const int row = i / perRow, col = i % perRow;
    const int inRow = std::min(perRow, t.keyCount - row * perRow);
    const float x = (static_cast<float>(col) - (inRow - 1) * 0.5f) * (l.keySize.x + l.keyGap.x);
    const float y = l.keysBottom + static_cast<float>(rows - 1 - row) * (l.keySize.y + l.keyGap.y) + l.keySize.y * 0.5f;
    Node& key = keyboard.CreateChild("Key" + std::to_string(i));
    key.AddComponent<RectTransform>().Place({0.5f, 0.0f}, {x, y}, l.keySize);
    auto& img = key.AddComponent<Image>();
    img.shape = ImageShape::Rounded;
    img.cornerRadius = l.keySize.y * 0.22f;
    img.color = t.colors.key;
    auto& button = key.AddComponent<Button>();
    auto& letter = key.AddComponent<ButtonLetter>();
    letter.bttnCurrent = &button;
    letter.bttnText = &Label(key, "", l.keyFontSize, t.colors.keyLabel);
    letter._defaultColor = t.colors.keyLabel;
    letter._highlightedColor = t.colors.keyLabelHighlighted;
    letter._explosionEffectPrefab = explosion;
    letter.manager = &manager;
    manager.lettersButtons.push_back(&letter);
  }
}

void BuildAnswerRow(SceneBuild& b, Node& letters, QuorbleManager& manager) {
  const LevelTuning& t = b.content.levelTuning;
  const LevelLayout& l = t.layout;
  Node& row = letters.CreateChild("AnswerRow");
  const float width = t.slotCount * (l.slotSize.x + l.slotGap) - l.slotGap + 2 * l.answerPadding;
  const float height = l.slotSize.y + 2 * l.answerPadding;
  row.AddComponent<RectTransform>().Place({0.5f, 0.0f}, {0.0f, l.answerRowBottom + l.slotSize.y * 0.5f}, {width, height});
  // The panel is the tap target: the slots take no touches, so a tap anywhere on the
  // row reaches the row's own handler.
  auto& panel = row.AddComponent<Image>();
  panel.shape = ImageShape::Rounded;
  panel.cornerRadius = height * 0.3f;
  panel.color = t.colors.answerPanel;
  auto& tapArea = row.AddComponent<FieldInputRender>();
  tapArea.manager = &manager;
  b.refs.answerTapArea = &tapArea;
  // Hidden slots drop out of the arrangement, so a short word sits in the middle.
  auto& grid = row.AddComponent<GridLayoutGroup>();
  grid.cellSize = l.slotSize;
  grid.spacing = {l.slotGap, 0.0f};
  grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid.constraintCount = 1;
  grid.childAlignment = GridLayoutGroup::Alignment::MiddleCenter;
  auto& view = row.AddComponent<InputFieldRenderController>();
  view._manager = &manager;
  for (int i = 0; i < t.slotCount; ++i) {
    Node& slot = row.CreateChild("Slot" + std::to_string(i));
    slot.AddComponent<RectTransform>().Place({0.0f, 1.0f}, {}, l.slotSize);
    auto& img = slot.AddComponent<Image>();
    img.shape = ImageShape::Rounded;
    img.cornerRadius = l.slotSize.x * 0.2f;
    img.raycastTarget = false;
    auto& button = slot.AddComponent<Button>();
    button.interactable = false;
    auto& r = slot.AddComponent<ButtonInputRender>();
    r.bttn = &button;
    r.text = &Label(slot, "", l.slotFontSize, t.colors.slotLabel);
    r.bttnNormal = {"", t.colors.slotNormal};
    r.bttnCorrect = {"", t.colors.slotCorrect};
    r.bttnWrong = {"", t.colors.slotWrong};
    r.bttnFrozen = {"", t.colors.slotFrozen};
    r._defaultColor = t.colors.slotLabel;
    r._highlightedColor = t.colors.slotLabelHighlighted;
    r._frozenColor = t.colors.slotLabelFrozen;
    r.HideValue();
    view._inputLetters.push_back(&r);
  }
  grid.Arrange();
  b.refs.answerRow = &view;
}

// Where the object is seen: the whole screen upright, beside the column and under the
// HUD row on a landscape canvas. It draws nothing and takes no touches.
void BuildObjectArea(SceneBuild& b, const UiLandscapeLayout& wide) {
  Node& area = ui_parts::InSafeArea(StretchedGroup(b.canvas, "ObjectArea"));
  ui_parts::InLandscape(area, RectPlacement::Stretched(0.0f, 0.0f, wide.columnWidth, wide.topBar));
  auto& framing = area.AddComponent<ObjectFraming>();
  framing.camera = b.refs.camera ? b.refs.camera->GetComponent<Camera>() : nullptr;
  framing.pivot = b.refs.pivot;
  framing.area = &area;
  framing.canvas = &b.canvas;
  framing.keepClearGroups = {"Hud", "Letters", "Bonuses"};
  const Node* pivot = b.refs.pivot;
  framing.radiusOf = [pivot](const Node& object) { return ReachRadius(object, pivot->Position()); };
  b.refs.objectArea = &area;
}

}  // namespace

void BuildLevelUi(SceneBuild& b) {
  const LevelTuning& t = b.content.levelTuning;
  Node& controller = b.engine.CreateNode("QuorbleManager");
  auto& manager = controller.AddComponent<QuorbleManager>();
  manager.levels = b.content.levels;
  manager.languages = b.content.languages;
  manager.backgroundsMaterials = t.backdrops;
  manager.pointSpeedRotation = t.pointSpeedRotation;
  manager.vibrationClick = t.vibrationClick;
  manager.vibrationFail = t.vibrationFail;
  b.refs.manager = &manager;

  Node& result = b.engine.CreateNode("EndGameController");
  auto& endGame = result.AddComponent<EndGameController>();
  endGame._manager = &manager;
  b.refs.endGame = &endGame;

  const UiLandscapeLayout& wide = b.content.ui.layout.landscape;
  BuildObjectArea(b, wide);
  const Node& prompt = BuildMenu(b, manager);
  Node& letters = ui_parts::InSafeArea(StretchedGroup(b.canvas, "Letters"));
  ui_parts::InLandscape(letters, ui_parts::LandscapeColumn(wide.columnWidth));
  b.refs.lettersUI = &letters;
  BuildAnswerRow(b, letters, manager);
  BuildKeyboard(b, letters, manager);
  Node& bonuses = ui_parts::InSafeArea(StretchedGroup(b.canvas, "Bonuses"));
  ui_parts::InLandscape(bonuses, ui_parts::LandscapeColumn(wide.columnWidth));
  b.refs.bonusesUI = &bonuses;
  BuildFocusRing(b, prompt);
}

}  // namespace qb
