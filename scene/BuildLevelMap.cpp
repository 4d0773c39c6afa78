// Builds the level map: the menu's LEVELS button under the prompt, and the "levels"
// window, a card over the dimmed screen with a cell per level of the list (its number;
// the picture of the restored object and the best win once solved; a play mark while
// open; a lock while locked) in a grid that shows as many columns as the card holds. On
// a landscape canvas the card runs across the safe area, as tall as the other cards.
#include <string>

#include "effects/ButtonEffect.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"
#include "scene/content/LevelPictures.h"
#include "ui/WindowLevelMap.h"
#include "ui/WindowsManager.h"

namespace qb {

namespace {

using namespace ui_parts;

constexpr const char* LEVELS_WINDOW = "levels";

Button& LevelsButton(SceneBuild& b) {
  const UiTuning& ui = b.content.ui;
  const UiMapLayout& m = ui.layout.map;
  Node& n = InSafeArea(Placed(*b.refs.menuUI, "LevelsButton", {0.5f, 0.0f}, {0, m.buttonBottom}, m.buttonSize));
  Shape(n, ImageShape::Rounded, ui.colors.round);
  auto& button = n.AddComponent<Button>();
  n.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Localize(Label(n, "Text", "", ui.layout.labelFontSize, ui.colors.text, {0, 0}, m.buttonSize), b.engine.GetStrings(),
           "menu.levels");
  return button;
}

WindowLevelMap::Cell LevelCell(Node& grid, int index, WindowLevelMap& map, const UiTuning& ui, Strings& strings) {
  const UiMapLayout& m = ui.layout.map;
  const float s = m.cellSize;
  WindowLevelMap::Cell cell;
  Node& n = Placed(grid, ("Level" + std::to_string(index + 1)).c_str(), {0.0f, 1.0f}, {0, 0}, {s, s});
  Shape(n, ImageShape::Rounded, Color::Clear(), "", m.cellCorner);
  cell.button = &n.AddComponent<Button>();
  n.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  cell.button->onClick.Subscribe([&map, index] { map.CellClicked(index); });

  const float ring = m.cellGap * 0.4f;
  Node& r = n.CreateChild("Ring");
  r.AddComponent<RectTransform>().Stretch(-ring, -ring, -ring, -ring);
  Shape(r, ImageShape::Rounded, ui.colors.itemSelected, "", m.cellCorner + ring).raycastTarget = false;
  cell.ring = &r;
  Node& face = Stretched(n, "Face");
  cell.face = &Shape(face, ImageShape::Rounded, ui.colors.itemCard, "", m.cellCorner);
  cell.face->raycastTarget = false;

  cell.number = &Label(n, "Number", std::to_string(index + 1), m.numberFontSize, ui.colors.text, {0, s * 0.31f}, {s, s * 0.32f});
  const Vec2 mid{0, -s * 0.1f};
  cell.picture = &Icon(n, "", mid, s * 0.62f);
  cell.picture->GetNode().SetName("Picture");
  cell.check = &Icon(n, "check", mid, s * 0.42f, ui.colors.hudText).GetNode();
  cell.play = &Icon(n, "play", mid, s * 0.42f, ui.colors.onAccent).GetNode();
  cell.lock = &Icon(n, "lock", mid, s * 0.38f, ui.colors.mutedText).GetNode();

  const Vec2 pill{s * 0.42f, s * 0.24f};
  Node& doubled = Placed(n, "Doubled", {1.0f, 0.0f}, {-pill.x * 0.5f - s * 0.04f, pill.y * 0.5f + s * 0.04f}, pill);
  Shape(doubled, ImageShape::Rounded, ui.colors.accent).raycastTarget = false;
  Localize(Label(doubled, "Text", "", pill.y * 0.8f, ui.colors.onAccent, {0, 0}, pill), strings, "hud.double");
  cell.doubled = &doubled;
  const float lamp = s * 0.3f;
  cell.hint = &Icon(n, "lamp", {-s * 0.5f + lamp * 0.5f + s * 0.03f, -s * 0.5f + lamp * 0.5f + s * 0.03f}, lamp).GetNode();
  return cell;
}

WindowLevelMap& BuildMapWindow(SceneBuild& b) {
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  const UiMapLayout& m = l.map;
  const UiCardLayout& c = l.card;
  // The window stands in the safe area, so the card across it on a landscape canvas
  // keeps out of the insets; its backdrop reaches past them to the screen's edges.
  Node& root = InSafeArea(Stretched(b.canvas, "LevelMapWindow"));
  auto& map = root.AddComponent<WindowLevelMap>();
  Node& panel = Stretched(root, "Panel");
  Node& dim = panel.CreateChild("Backdrop");
  constexpr float PAST_INSETS = 4000.0f;
  dim.AddComponent<RectTransform>().Stretch(-PAST_INSETS, -PAST_INSETS, -PAST_INSETS, -PAST_INSETS);
  Shape(dim, ImageShape::Rect, ui.colors.backdrop, "", 0.0f);

  // Upright a card of the windows' width; on a landscape canvas one across the safe area.
  const Vec2 size{l.panelWidth, m.cardHeight};
  Node& card = Placed(panel, "Card", {0.5f, 0.5f}, {0, 0}, size);
  RectPlacement wide = RectPlacement::Stretched(m.gridInset, 0, m.gridInset, 0);
  wide.anchorMin.y = wide.anchorMax.y = 0.5f;
  wide.anchoredPosition = {0, l.landscape.cardRaise};
  wide.sizeDelta = {-2 * m.gridInset, l.landscape.cardHeight};
  InLandscape(card, wide);
  Shape(card, ImageShape::Rounded, ui.colors.panel, "", c.cornerRadius);

  const float titleH = l.titleFontSize * 1.5f;
  Node& title = Placed(card, "Title", {0.5f, 1.0f}, {0, -c.titleTop - titleH * 0.5f}, {l.panelWidth - c.titleInset, titleH});
  auto& titleText = title.AddComponent<Text>();
  titleText.fontSize = l.titleFontSize;
  titleText.color = ui.colors.panelTitle;
  Localize(titleText, b.engine.GetStrings(), "map.title");

  const float cs = c.closeSize;
  Node& close = Placed(card, "Close", {1.0f, 1.0f}, {-cs * 0.5f - c.closeInset, -cs * 0.5f - c.closeInset}, {cs, cs});
  Shape(close, ImageShape::Circle, ui.colors.switchOff);
  map._closeButton = &close.AddComponent<Button>();
  close.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Icon(close, "close", {0, 0}, cs * 0.55f, ui.colors.text);
  b.refs.levelMapCloseButton = map._closeButton;

  Node& grid = card.CreateChild("Grid");
  grid.AddComponent<RectTransform>().Stretch(m.gridInset, m.gridBottom, m.gridInset, m.gridTop);
  map._viewport = grid.GetComponent<RectTransform>();
  const int count = static_cast<int>(b.content.levels.size());
  for (int i = 0; i < count; ++i) map._cells.push_back(LevelCell(grid, i, map, ui, b.engine.GetStrings()));

  map._window = &panel;
  map._cellSize = m.cellSize;
  map._cellGap = m.cellGap;
  map._wheelStep = m.wheelStep;
  map._solvedColor = ui.colors.switchOn;
  map._openColor = ui.colors.accent;
  map._lockedColor = ui.colors.switchOff;
  map._numberColor = ui.colors.text;
  map._lockedNumberColor = ui.colors.mutedText;
  if (QuorbleManager* manager = b.refs.manager) map._playLevel = [manager](int index) { manager->PlayLevel(index); };
  map._picture = LevelPictures(b.content);
  panel.SetActive(false);
  return map;
}

}  // namespace

void BuildLevelMap(SceneBuild& b) {
  GameSceneRefs& r = b.refs;
  if (!r.windows || !r.menuUI) return;
  r.levelMap = &BuildMapWindow(b);
  r.windows->windows.push_back(WindowObject{LEVELS_WINDOW, r.levelMap});
  r.levelsButton = &LevelsButton(b);
  WindowsManager* windows = r.windows;
  r.levelsButton->onClick.Subscribe([windows] { windows->OpenWindow(LEVELS_WINDOW); });
  r.levelMapCloseButton->onClick.Subscribe([windows] { windows->CloseWindow(); });
}

}  // namespace qb
