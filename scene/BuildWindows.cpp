// Builds the window manager and its three windows: "endgame" (the winnings counted up,
// the gifts, continue), "settings" (the five switches, the language button and the
// privacy link) and "store" (the hammer grid with the buy and reward buttons, sliding up
// from the bottom). Each window dims the whole screen behind a white card that stands in
// the safe area; sizes and colours come from the "ui" tuning, the texts from the strings
// of the language being played. On a landscape canvas the cards are shorter and stand a
// little above the middle, clear of a banner ad along the bottom, and the store puts its
// buttons beside the grid instead of under it.
#include <string>

#include "economy/HammerStoreObject.h"
#include "economy/HammersStore.h"
#include "economy/ItemsStore.h"
#include "economy/MoneyRewardBehaviour.h"
#include "effects/ActivatableButton.h"
#include "effects/ButtonEffect.h"
#include "effects/MovingAppearAnimation.h"
#include "effects/ToggleSwitchable.h"
#include "level/EndGameController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Require.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"
#include "scene/WindowParts.h"
#include "ui/EndGameView.h"
#include "ui/ParticleManager.h"
#include "ui/WindowSettings.h"
#include "ui/WindowStore.h"
#include "ui/WindowsManager.h"

namespace qb {

namespace {

using namespace ui_parts;
using namespace window_parts;

constexpr const char* SETTINGS_WINDOW = "settings";
constexpr const char* STORE_WINDOW = "store";

Button& WideButton(Node& card, const char* name, Vec2 pos, Vec2 size, Color color, const UiTuning& ui) {
  Node& n = Placed(card, name, {0.5f, 0.5f}, pos, size);
  Shape(n, ImageShape::Rounded, color, "", size.y * 0.5f);
  auto& button = n.AddComponent<Button>();
  n.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  return button;
}

EndGameView& BuildEndWindow(SceneBuild& b) {
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  const UiEndWindowLayout& e = l.endWindow;
  // The view's own node stays active, so its count-up runs on when the panel hides.
  Node& root = Stretched(b.canvas, "EndGameWindow");
  auto& view = root.AddComponent<EndGameView>();
  Node& panel = Stretched(root, "Panel");
  const Vec2 size{l.panelWidth, e.cardHeight};
  Node& card = Card(panel, size, ui);
  Text& title = Title(b, card, "end.title", size.y, ui);
  // Landscape: a shorter card.
  const Vec2 wide{size.x, l.landscape.cardHeight};
  CardInLandscape(card, wide, title, nullptr, ui);

  Icon(card, "coin", e.coinPosition, e.coinSize);
  view._moneyCount = &Label(card, "Money", "+0", e.moneyFontSize, ui.colors.text, e.moneyPosition, e.moneySize, TextAlign::Left);

  Icon(card, "bomb", {e.bombIconX, e.giftsY}, e.giftIconSize);
  view._bombAdded = &Label(card, "Bombs", "+0", l.labelFontSize * 1.3f, ui.colors.text, {e.bombLabelX, e.giftsY}, e.giftLabelSize,
                           TextAlign::Left);
  Icon(card, "lamp", {e.lampIconX, e.giftsY}, e.giftIconSize);
  view._lampsAdded = &Label(card, "Lamps", "+0", l.labelFontSize * 1.3f, ui.colors.text, {e.lampLabelX, e.giftsY},
                            e.giftLabelSize, TextAlign::Left);

  const Vec2 nextSize{e.continueWidth, l.buttonHeight};
  Button& next = WideButton(card, "Continue", {0, -size.y * 0.5f + e.continueBottom + l.buttonHeight * 0.5f}, nextSize,
                            ui.colors.confirm, ui);
  InLandscape(next.GetNode(),
              RectPlacement::At({0.5f, 0.5f}, {0, -wide.y * 0.5f + e.continueBottom + l.buttonHeight * 0.5f}, nextSize));
  Localized(b, Label(next.GetNode(), "Text", "", l.labelFontSize, ui.colors.hudText, {0, 0}, nextSize), "end.continue");
  next.onClick.Subscribe([&view] { view.ContinueBtn(); });
  view._nextLevelButton = &next;
  view._window = &panel;
  view._endGameController = b.refs.endGame;
  view._manager = b.refs.manager;
  QB_REQUIRE(view._endGameController, "EndGameView needs _endGameController");
  QB_REQUIRE(view._manager, "EndGameView needs _manager");
  panel.SetActive(false);
  return view;
}

ToggleSwitchable& Switch(Node& row, Vec2 pos, const UiTuning& ui) {
  const Vec2 size = ui.layout.settings.switchSize;
  const float inset = ui.layout.settings.knobInset;
  Node& n = Placed(row, "Switch", {0.5f, 0.5f}, pos, size);
  Shape(n, ImageShape::Rounded, Color::Clear(), "", size.y * 0.5f);
  auto& toggle = n.AddComponent<ToggleSwitchable>();
  for (bool on : {true, false}) {
    Node& mark = Stretched(n, on ? "On" : "Off");
    Shape(mark, ImageShape::Rounded, on ? ui.colors.switchOn : ui.colors.switchOff, "", size.y * 0.5f);
    const float knob = size.y - 2 * inset;
    Node& k = Placed(mark, "Knob", {on ? 1.0f : 0.0f, 0.5f}, {on ? -inset - knob * 0.5f : inset + knob * 0.5f, 0}, {knob, knob});
    Shape(k, ImageShape::Circle, ui.colors.panel);
    (on ? toggle._activeMark : toggle._inactiveMark) = &mark;
  }
  return toggle;
}

WindowSettings& BuildSettingsWindow(SceneBuild& b) {
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  const UiSettingsLayout& s = l.settings;
  Node& root = Stretched(b.canvas, "SettingsWindow");
  auto& window = root.AddComponent<WindowSettings>();
  const Vec2 size{l.panelWidth, s.cardHeight};
  Node& card = Card(root, size, ui);
  Text& title = Title(b, card, "settings.title", size.y, ui);
  b.refs.settingsCloseButton = &CloseButton(card, size, ui);
  // Landscape: the shorter card is wider and holds the rows in two columns.
  const Vec2 wide{s.landscapeWidth, l.landscape.cardHeight};
  CardInLandscape(card, wide, title, b.refs.settingsCloseButton, ui);

  struct Row {
    const char* name;
    const char* sprite;
    const char* key;
    float y;
    ToggleSwitchable** toggle;
  };
  const Row rows[] = {Row{"vibro", "vibro", "settings.vibration", s.vibrationY, &window.vibroToggle},
                      Row{"sound", "sound", "settings.sound", s.soundY, &window.sfxToggle},
                      Row{"motion", "motion", "settings.reducedMotion", s.reducedMotionY, &window.reducedMotionToggle},
                      Row{"TapToStrike", "hand", "settings.tapToStrike", s.tapToStrikeY, &window.tapToStrikeToggle},
                      Row{"Mute", "sound_off", "settings.mute", s.muteY, &window.muteToggle}};
  constexpr int PER_COLUMN = 3;
  int index = 0;
  for (const Row& row : rows) {
    const float w = l.panelWidth - s.rowInset;
    Node& n = Placed(card, row.name, {0.5f, 0.5f}, {0, row.y}, {w, s.rowHeight});
    const int column = index / PER_COLUMN, inColumn = index % PER_COLUMN;
    ++index;
    InLandscape(n, RectPlacement::At({0.5f, 0.5f},
                                     {(static_cast<float>(column) - 0.5f) * wide.x * 0.5f,
                                      s.landscapeRowTop - static_cast<float>(inColumn) * s.landscapeRowStep},
                                     {w, s.rowHeight}));
    Icon(n, row.sprite, {-w * 0.5f + s.iconX, 0}, s.iconSize, ui.colors.roundIcon);
    Localized(b,
              Label(n, "Label", "", l.labelFontSize, ui.colors.text, {-w * 0.5f + s.labelLeft + s.labelSize.x * 0.5f, 0},
                    s.labelSize, TextAlign::Left),
              row.key);
    *row.toggle = &Switch(n, {w * 0.5f - s.switchSize.x * 0.5f, 0}, ui);
  }

  // The bottom row: the privacy link, and the language button, which names the language
  // being played beside a globe and steps to the next. Both are a finger's size on the
  // smallest phone.
  const float bottomY = -size.y * 0.5f + s.privacyBottom, wideBottomY = -wide.y * 0.5f + s.privacyBottom;
  const Vec2 lb = s.languageButtonSize;
  Node& languageButton = Placed(card, "Language", {0.5f, 0.5f}, {s.languageX, bottomY}, lb);
  InLandscape(languageButton, RectPlacement::At({0.5f, 0.5f}, {s.languageX, wideBottomY}, lb));
  Shape(languageButton, ImageShape::Rounded, ui.colors.accent, "", lb.y * 0.5f);
  window._languageBtn = &languageButton.AddComponent<Button>();
  languageButton.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Icon(languageButton, "globe", {-lb.x * 0.5f + lb.y * 0.45f, 0}, lb.y * 0.5f, ui.colors.onAccent);
  Localized(
      b,
      Label(languageButton, "Text", "", l.labelFontSize * 0.8f, ui.colors.onAccent, {lb.y * 0.3f, 0}, {lb.x - lb.y * 0.9f, lb.y}),
      "language.name");

  Node& privacy = Placed(card, "Privacy", {0.5f, 0.5f}, {s.privacyX, bottomY}, s.privacySize);
  InLandscape(privacy, RectPlacement::At({0.5f, 0.5f}, {s.privacyX, wideBottomY}, s.privacySize));
  Shape(privacy, ImageShape::Rounded, Color::Clear(), "", s.privacySize.y * 0.5f);
  window._privacyBtn = &privacy.AddComponent<Button>();
  privacy.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Localized(b, Label(privacy, "Text", "", l.labelFontSize * 0.8f, ui.colors.mutedText, {0, 0}, s.privacySize),
            "settings.privacy");
  window._privacyPolicyUrl = ui.privacyPolicyUrl;
  root.SetActive(false);
  return window;
}

// One hammer of the store grid: a card with the hammer's icon, an orange plate behind it
// while it is the current skin, and a lock over it until it is owned.
ObjectTemplate StoreItemTemplate(const UiTuning& ui) {
  return ObjectTemplate{"HammerItem", [ui](Node& root) {
                          const Vec2 cell = ui.layout.storeCellSize;
                          const UiStoreLayout& s = ui.layout.store;
                          root.AddComponent<RectTransform>().sizeDelta = cell;
                          Shape(root, ImageShape::Rounded, ui.colors.itemCard, "", s.itemCorner);
                          auto& button = root.AddComponent<Button>();
                          root.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
                          auto& view = root.AddComponent<HammerStoreObject>();
                          view.hoverResize = ui.hoverResize;
                          Node& selected = root.CreateChild("Selected");
                          const float inset = s.itemSelectedInset;
                          selected.AddComponent<RectTransform>().Stretch(inset, inset, inset, inset);
                          Shape(selected, ImageShape::Rounded, ui.colors.itemSelected, "", s.itemSelectedCorner);
                          view._icon = &Icon(root, "hammer", {0, 0}, cell.x * 0.72f);
                          Node& locked = root.CreateChild("Locked");
                          locked.AddComponent<RectTransform>().Stretch();
                          Shape(locked, ImageShape::Rounded, ui.colors.itemLocked, "", s.itemCorner);
                          Icon(locked, "lock", {0, 0}, cell.x * 0.4f);
                          view._selectedBg = &selected;
                          view._lockedMark = &locked;
                          button.onClick.Subscribe([&view] { view.OnClick(); });
                        }};
}

WindowStore& BuildStoreWindow(SceneBuild& b) {
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  const UiStoreLayout& s = l.store;
  Node& root = Stretched(b.canvas, "StoreWindow");
  auto& window = root.AddComponent<WindowStore>();
  // The dimmed backdrop slides in with the sheet; this still layer keeps touches off
  // the play view from the first frame the store is open.
  Node& blocker = Stretched(root, "TouchBlocker");
  Shape(blocker, ImageShape::Rect, Color::Clear(), "", 0.0f);
  blocker.SetActive(false);
  window._touchBlocker = &blocker;
  Node& panel = Stretched(root, "Panel");
  auto& slide = panel.AddComponent<MovingAppearAnimation>();
  slide.reducedMotion = ReducedMotion();
  slide._offset = ui.storeSlideOffset;
  slide._animationFrames = ui.storeSlideFrames;
  window._appearAnimation = &slide;

  const int columns = l.storeColumns;
  const float gridW = columns * l.storeCellSize.x + (columns - 1) * l.storeCellSpacing.x;
  const int rows =
      static_cast<int>((b.content.storeItems.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
  const float gridH = rows * l.storeCellSize.y + (rows - 1) * l.storeCellSpacing.y;
  // Title area, grid, then the two buttons, with the gaps between them.
  const Vec2 size{std::max(l.panelWidth, gridW + 2 * s.margin),
                  s.titleBand + gridH + s.margin + 2 * l.buttonHeight + s.buttonGap + s.margin};
  // A sheet standing near the bottom edge, clear of the banner ad under it.
  Node& card = Card(panel, size, ui, {0.5f, 0.0f}, {0, size.y * 0.5f + l.storeBottom});
  Text& title = Title(b, card, "store.title", size.y, ui);
  b.refs.storeCloseButton = &CloseButton(card, size, ui);

  Node& grid = Placed(card, "Items", {0.5f, 1.0f}, {0, -s.titleBand - gridH * 0.5f}, {gridW, gridH});

  // Landscape: the title area, then the grid on the left and the two buttons stacked
  // on its right, so the sheet is no taller than a phone on its side.
  const float wideButtonsW = l.landscape.storeButtonsWidth;
  const Vec2 wide{s.margin + gridW + s.margin + wideButtonsW + s.margin, s.titleBand + gridH + s.margin};
  CardInLandscape(card, wide, title, b.refs.storeCloseButton, ui);
  InLandscape(grid, RectPlacement::At({0.5f, 1.0f}, {-wide.x * 0.5f + s.margin + gridW * 0.5f, -s.titleBand - gridH * 0.5f},
                                      {gridW, gridH}));
  const float wideButtonsX = wide.x * 0.5f - s.margin - wideButtonsW * 0.5f;
  const float wideGridMidY = wide.y * 0.5f - s.titleBand - gridH * 0.5f;
  const float wideButtonStep = (l.buttonHeight + s.buttonGap) * 0.5f;
  grid.AddComponent<ItemsStore>();
  auto& layout = grid.AddComponent<GridLayoutGroup>();
  layout.cellSize = l.storeCellSize;
  layout.spacing = l.storeCellSpacing;
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = columns;

  // The labels inside sit at fractions of the button's width, which both layouts share.
  const Vec2 buttonSize{size.x - s.buttonInset, l.buttonHeight};
  const Vec2 wideButtonSize{wideButtonsW, l.buttonHeight};
  const float buyY = -size.y * 0.5f + s.margin + l.buttonHeight * 1.5f + s.buttonGap;
  const float coinX = s.buyCoinX;
  Button& buy = WideButton(card, "Buy", {0, buyY}, buttonSize, ui.colors.confirm, ui);
  InLandscape(buy.GetNode(), RectPlacement::At({0.5f, 0.5f}, {wideButtonsX, wideGridMidY + wideButtonStep}, wideButtonSize));
  buy.GetNode().AddComponent<ActivatableButton>()._transparentMultiplier = ui.inactiveOpacity;
  Localized(b,
            Label(buy.GetNode(), "Text", "", l.labelFontSize, ui.colors.hudText, {-buttonSize.x * 0.2f, 0},
                  {s.buyLabelWidth, l.buttonHeight}),
            "store.buy");
  Icon(buy.GetNode(), "coin", {coinX, 0}, l.buttonHeight * 0.6f);
  Text& price = Label(buy.GetNode(), "Price", "0", l.labelFontSize, ui.colors.hudText,
                      {coinX + l.buttonHeight * 0.4f + s.priceGap, 0}, {s.priceWidth, l.buttonHeight}, TextAlign::Left);

  Button& rewardBtn =
      WideButton(card, "Reward", {0, -size.y * 0.5f + s.margin + l.buttonHeight * 0.5f}, buttonSize, ui.colors.video, ui);
  InLandscape(rewardBtn.GetNode(),
              RectPlacement::At({0.5f, 0.5f}, {wideButtonsX, wideGridMidY - wideButtonStep}, wideButtonSize));
  Icon(rewardBtn.GetNode(), "video", {-buttonSize.x * 0.18f, 0}, l.buttonHeight * 0.6f);
  Text& rewardText = Label(rewardBtn.GetNode(), "Text", "+0", l.labelFontSize, ui.colors.hudText, {buttonSize.x * 0.06f, 0},
                           {s.rewardLabelWidth, l.buttonHeight});
  Icon(rewardBtn.GetNode(), "coin", {buttonSize.x * 0.24f, 0}, l.buttonHeight * 0.5f);
  auto& reward = rewardBtn.GetNode().AddComponent<MoneyRewardBehaviour>();
  QB_REQUIRE(b.refs.adAdapter, "MoneyRewardBehaviour needs _adAdapter");
  QB_REQUIRE(b.refs.hammersStore, "MoneyRewardBehaviour needs _store (the hammer store)");
  reward._adAdapter = b.refs.adAdapter;
  reward._rewardAdButton = &rewardBtn;
  reward._rewardMoneyTxt = &rewardText;
  reward._rewardMoney = b.content.economy.storeRewardMoney;
  b.refs.moneyReward = &reward;

  HammersStore* store = b.refs.hammersStore;
  store->_objectsOrigin = &grid;
  store->_viewPrefab = StoreItemTemplate(ui);
  store->_buyBtn = &buy;
  store->_price = &price;
  reward._store = store;
  buy.onClick.Subscribe([store] { store->TryBuyButton(); });
  panel.SetActive(false);
  return window;
}

// Two confetti cannons in the bottom corners, above the windows so they celebrate over
// the end-of-level card. Each starts when its node is activated.
ParticleManager& BuildParticles(SceneBuild& b) {
  Node& root = Stretched(b.canvas, "Particles");
  auto& manager = root.AddComponent<ParticleManager>();
  const UiColors& c = b.content.ui.colors;
  for (int side = 0; side < 2; ++side) {
    Node& n =
        Placed(root, side == 0 ? "ConfettiLeft" : "ConfettiRight", {side == 0 ? 0.0f : 1.0f, 0.0f}, {0, 200.0f}, {80.0f, 80.0f});
    auto& effect = n.AddComponent<ParticleSystem>();
    effect.direction = side == 0 ? 65.0f : 115.0f;
    effect.spread = 30.0f;
    effect.speedMin = 1400.0f;
    effect.speedMax = 2100.0f;
    effect.bursts = 3;
    effect.colors = {c.accent, c.confirm, c.video, c.badge, c.itemSelected};
    n.SetActive(false);
    manager.particles.push_back(&effect);
  }
  return manager;
}

}  // namespace

void BuildWindows(SceneBuild& b) {
  GameSceneRefs& r = b.refs;
  Node& managerNode = b.engine.CreateNode("WindowsManager");
  auto& windows = managerNode.AddComponent<WindowsManager>();
  r.windows = &windows;

  r.endGameView = &BuildEndWindow(b);
  r.settingsWindow = &BuildSettingsWindow(b);
  r.storeWindow = &BuildStoreWindow(b);
  windows.windows = {WindowObject{QuorbleManager::END_WINDOW, r.endGameView}, WindowObject{SETTINGS_WINDOW, r.settingsWindow},
                     WindowObject{STORE_WINDOW, r.storeWindow}};

  r.particles = &BuildParticles(b);
  // A solved level throws confetti over its end window; the controller stops it at the
  // end of the next level.
  if (r.manager) {
    ParticleManager* particles = r.particles;
    r.manager->OnGameEnd.Subscribe([particles](bool solved) {
      if (solved) particles->Play();
    });
  }

  // The authored hooks of the HUD buttons and the windows' close buttons.
  if (r.settingsButton) r.settingsButton->onClick.Subscribe([&windows] { windows.OpenWindow(SETTINGS_WINDOW); });
  if (r.storeButton) r.storeButton->onClick.Subscribe([&windows] { windows.OpenWindow(STORE_WINDOW); });
  if (r.settingsCloseButton) r.settingsCloseButton->onClick.Subscribe([&windows] { windows.CloseWindow(); });
  if (r.storeCloseButton) r.storeCloseButton->onClick.Subscribe([&windows] { windows.CloseWindow(); });
}

}  // namespace qb
