// Builds the day's level and the player's record on screen: the day's card that shows
// with the menu (over its start button, so a tap on it is the card's; BuildDailyCard,
// right after the level screen), the share button that stands
// under the end window's card (beside it on a landscape canvas) and shows with its
// continue button after a win, the stats button on the settings card's bottom line, and the
// stats card itself, a window the manager opens by the name "stats". Sizes, colours and
// texts come from the "ui" tuning.
#include <array>
#include <string>

#include "effects/ButtonEffect.h"
#include "level/DailyController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"
#include "scene/WindowParts.h"
#include "ui/EndGameView.h"
#include "ui/WindowSettings.h"
#include "ui/WindowStats.h"
#include "ui/WindowsManager.h"

namespace qb {

namespace {

using namespace ui_parts;
using namespace window_parts;

// A pill-shaped button whose text is one key of the strings, in the language being played.
Button& PillButton(SceneBuild& b, Node& parent, const char* name, const char* key, Color color, Color textColor,
                   const UiTuning& ui) {
  const UiDailyLayout& d = ui.layout.daily;
  Node& n = Placed(parent, name, {0.5f, 0.5f}, {0, 0}, d.pillSize);
  Shape(n, ImageShape::Rounded, color, "", d.pillSize.y * 0.5f);
  auto& button = n.AddComponent<Button>();
  n.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Localize(Label(n, "Text", "", d.pillFontSize, textColor, {0, 0}, d.pillSize), b.engine.GetStrings(), key);
  return button;
}

// The settings card's bottom line holds the stats button, the privacy link and the
// language button; all stand where the link stood on the
// upright and on the landscape card.
void IntoSettingsBottomLine(Node& stats, Node* privacy, Node* language, const UiTuning& ui) {
  const UiLayout& l = ui.layout;
  const UiDailyLayout& d = l.daily;
  const UiSettingsLayout& s = l.settings;
  // Three to the line, each a third of the card's inner width: STATS on the left, the
  // privacy link in the middle, the language button on the right.
  const float inner = l.panelWidth - s.rowInset;
  const float gap = d.bottomLineGap;
  const float third = (inner - 2.0f * gap) / 3.0f;
  const float y = -s.cardHeight * 0.5f + s.privacyBottom;
  const float wideY = -l.landscape.cardHeight * 0.5f + s.privacyBottom;
  auto place = [&](Node& n, int slot, float height) {
    const float x = (static_cast<float>(slot) - 1.0f) * (third + gap);
    const Vec2 size{third, height};
    n.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {x, y}, size);
    InLandscape(n, RectPlacement::At({0.5f, 0.5f}, {x, wideY}, size));
    if (Node* text = n.Find("Text"))
      text->GetComponent<RectTransform>()->sizeDelta = {slot == 2 ? third - height * 0.9f : third, height};
  };
  place(stats, 0, d.pillSize.y);
  if (privacy) place(*privacy, 1, s.privacySize.y);
  if (language) place(*language, 2, s.languageButtonSize.y);
}

void BuildCard(SceneBuild& b, DailyController& daily) {
  const UiTuning& ui = b.content.ui;
  const UiDailyLayout& d = ui.layout.daily;
  // A group of the canvas's own, made just after the menu: drawn and hit above its start
  // button, under the HUD and the windows, and placed in the safe area (a group inside
  // the menu would be placed in the whole canvas). It shows while the menu does.
  Node& group = InSafeArea(Stretched(b.canvas, "Daily"));
  daily._cardGroup = &group;
  daily._menu = b.refs.menuUI;
  Node& card = Placed(group, "Card", {0.5f, 0.0f}, {0, d.cardBottom + d.cardSize.y * 0.5f}, d.cardSize);
  // Landscape: a narrower card at the bottom right, clear of the prompt and the LEVELS
  // button in the middle even on a tablet's 4:3, its four lines one under another.
  const Vec2 wide = d.landscapeCardSize;
  InLandscape(card, RectPlacement::At({1.0f, 0.0f},
                                      {-d.landscapeCardMargin.x - wide.x * 0.5f, d.landscapeCardMargin.y + wide.y * 0.5f}, wide));
  Shape(card, ImageShape::Rounded, ui.colors.panel, "", ui.layout.card.cornerRadius);
  daily._card = &card.AddComponent<Button>();
  card.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  const float inset = ui.layout.card.titleTop;
  const float w = d.cardSize.x - 2 * inset, wideW = wide.x - 2 * inset;
  const float rowH = d.cardSize.y / 3.0f, wideRowH = wide.y / 4.0f;
  auto line = [&](Text& t, int wideRow) {
    InLandscape(t.GetNode(), RectPlacement::At({0.5f, 0.5f}, {0, wide.y * 0.5f - wideRowH * (static_cast<float>(wideRow) + 0.5f)},
                                               {wideW, wideRowH}));
    t.alignment = TextAlign::Center;
    return &t;
  };
  Text& title = Label(card, "Title", "", d.titleFontSize, ui.colors.mutedText, {0, rowH}, {w, rowH});
  Localize(title, b.engine.GetStrings(), "daily.title");
  line(title, 0);
  daily._cardLevel = line(Label(card, "Level", "", d.lineFontSize, ui.colors.text, {0, 0}, {w, rowH}), 1);
  // Upright, the time until the next one on the left and the streak on the right.
  daily._cardNext = line(
      Label(card, "Next", "", d.smallFontSize, ui.colors.mutedText, {-w * 0.25f, -rowH}, {w * 0.5f, rowH}, TextAlign::Left), 2);
  daily._cardStreak = line(
      Label(card, "Streak", "", d.smallFontSize, ui.colors.confirm, {w * 0.25f, -rowH}, {w * 0.5f, rowH}, TextAlign::Right), 3);
}

WindowStats& BuildStatsWindow(SceneBuild& b, DailyController& daily) {
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  const UiDailyLayout& d = l.daily;
  Node& root = Stretched(b.canvas, "StatsWindow");
  auto& window = root.AddComponent<WindowStats>();
  Node& panel = Stretched(root, "Panel");
  window._window = &panel;
  const Vec2 size{l.panelWidth, d.statsCardHeight};
  Node& card = Card(panel, size, ui);
  Text& title = window_parts::Title(b, card, "stats.title", size.y, ui);
  b.refs.statsCloseButton = &CloseButton(card, size, ui);
  // Landscape: the card as short as the other windows', its rows closer together.
  const Vec2 wide{l.panelWidth, l.landscape.cardHeight};
  CardInLandscape(card, wide, title, b.refs.statsCloseButton, ui);

  static constexpr std::array<const char*, DailyController::STAT_ROWS> NAMES{"LevelsSolved", "DoubledWins", "HintsUsed", "Skips",
                                                                             "Streak",       "BestStreak",  "NamedAt"};
  static constexpr std::array<const char*, DailyController::STAT_ROWS> KEYS{
      "stats.levelsSolved", "stats.doubledWins", "stats.hintsUsed", "stats.skips",
      "stats.streak",       "stats.bestStreak",  "stats.namedAt"};
  const float rowW = l.panelWidth - l.card.titleInset;
  const Vec2 labelSize{rowW * 0.72f, d.statsRowStep};
  const Vec2 valueSize{rowW * 0.28f, d.statsRowStep};
  for (int i = 0; i < DailyController::STAT_ROWS; ++i) {
    const float y = size.y * 0.5f - d.statsRowsTop - static_cast<float>(i) * d.statsRowStep;
    const float wideY = wide.y * 0.5f - d.statsLandscapeRowsTop - static_cast<float>(i) * d.statsLandscapeRowStep;
    Node& n = Placed(card, NAMES[static_cast<std::size_t>(i)], {0.5f, 0.5f}, {0, y}, {rowW, d.statsRowStep});
    InLandscape(n, RectPlacement::At({0.5f, 0.5f}, {0, wideY}, {rowW, d.statsLandscapeRowStep}));
    Localize(Label(n, "Label", "", d.statsFontSize, ui.colors.mutedText, {-rowW * 0.5f + labelSize.x * 0.5f, 0}, labelSize,
                   TextAlign::Left),
             b.engine.GetStrings(), KEYS[static_cast<std::size_t>(i)]);
    daily._statValues[static_cast<std::size_t>(i)] = &Label(n, "Value", "0", d.statsFontSize, ui.colors.text,
                                                            {rowW * 0.5f - valueSize.x * 0.5f, 0}, valueSize, TextAlign::Right);
  }
  panel.SetActive(false);
  return window;
}

}  // namespace

void BuildDailyCard(SceneBuild& b) {
  GameSceneRefs& r = b.refs;
  if (!r.manager || !r.endGame) return;
  Node& node = b.engine.CreateNode("DailyController");
  auto& daily = node.AddComponent<DailyController>();
  r.daily = &daily;
  BuildCard(b, daily);
}

void BuildDaily(SceneBuild& b) {
  GameSceneRefs& r = b.refs;
  if (!r.daily) return;
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  DailyController& daily = *r.daily;
  daily._manager = r.manager;
  daily._endGame = r.endGame;
  daily._bonuses = r.bonuses;
  daily._deform = r.deform;
  daily._startButton = r.startButton;

  // Share: a child of the end window's continue button, so it shows when that does.
  if (r.endGameView && r.endGameView->_nextLevelButton) {
    Node& next = r.endGameView->_nextLevelButton->GetNode();
    Button& share = PillButton(b, next, "Share", "end.share", ui.colors.accent, ui.colors.onAccent, ui);
    // Placed against the continue button's centre: the card's bottom edge is below it.
    const UiEndWindowLayout& e = l.endWindow;
    const float fromBottom = e.continueBottom + l.buttonHeight * 0.5f;
    const UiDailyLayout& d = l.daily;
    share.GetNode().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -fromBottom - d.pillGap - d.pillSize.y * 0.5f},
                                                         d.pillSize);
    // Landscape: beside the card, level with its middle, clear of a banner under it.
    const float wideX = l.panelWidth * 0.5f + d.pillGap + d.pillSize.x * 0.5f;
    const float wideY = l.landscape.cardHeight * 0.5f - e.continueBottom - l.buttonHeight * 0.5f;
    InLandscape(share.GetNode(), RectPlacement::At({0.5f, 0.5f}, {wideX, wideY}, d.pillSize));
    daily._shareButton = &share;
    r.shareButton = &share;
  }

  if (r.windows) {
    WindowStats& stats = BuildStatsWindow(b, daily);
    daily._statsWindow = &stats;
    r.statsWindow = &stats;
    r.windows->windows.push_back(WindowObject{DailyController::STATS_WINDOW, &stats});
    WindowsManager* windows = r.windows;
    r.statsCloseButton->onClick.Subscribe([windows] { windows->CloseWindow(); });
    // The stats button stands beside the settings card.
    if (r.settingsWindow) {
      Node* card = r.settingsWindow->GetNode().Find("Card");
      if (card) {
        Button& open = PillButton(b, *card, "Stats", "settings.stats", ui.colors.accent, ui.colors.onAccent, ui);
        IntoSettingsBottomLine(open.GetNode(), card->Find("Privacy"), card->Find("Language"), ui);
        open.onClick.Subscribe([windows] { windows->OpenWindow(DailyController::STATS_WINDOW); });
        r.statsButton = &open;
      }
    }
  }
}

}  // namespace qb
