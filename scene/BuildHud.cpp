// Builds the heads-up display of the play screen: the wallet pill, the level caption,
// the settings and store buttons along the top, the restore meter under the caption, the
// skip button under them, and the lamp
// and bomb buttons in the bonus group that the level screen created, all inside the safe
// area, from the "ui" and "economy" tuning. On a landscape canvas the top row runs
// along the whole top and the skip button moves between the bonus buttons in the
// column of keys, and the meter stands over the object's area beside the column.
#include <string>

#include "deformation/DeformationControl.h"
#include "deformation/TestDeform.h"
#include "economy/BonusBomb.h"
#include "economy/BonusLamp.h"
#include "economy/BonusView.h"
#include "economy/BonusesController.h"
#include "effects/ButtonEffect.h"
#include "level/ButtonTapTopPlay.h"
#include "level/EndGameController.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Require.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"
#include "sound/MasterMute.h"
#include "sound/SoundManager.h"
#include "ui/LevelView.h"
#include "ui/RestoreMeterView.h"
#include "ui/SkipButtonView.h"
#include "ui/UiPlayerStats.h"

namespace qb {

namespace {

using namespace ui_parts;

// A round white button with a glyph, shrinking while pressed.
Button& RoundButton(Node& parent, const char* name, const char* sprite, Vec2 anchor, Vec2 pos, const UiTuning& ui,
                    Image** glyph = nullptr) {
  const float s = ui.layout.roundButtonSize;
  Node& n = Placed(parent, name, anchor, pos, {s, s});
  Shape(n, ImageShape::Circle, ui.colors.round);
  auto& button = n.AddComponent<Button>();
  n.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Image& icon = Icon(n, sprite, {0, 0}, s * 0.62f, ui.colors.roundIcon);
  if (glyph) *glyph = &icon;
  return button;
}

BonusView& BonusButton(SceneBuild& b, const char* name, BonusType type, const char* sprite, Vec2 anchor, Vec2 pos) {
  const UiTuning& ui = b.content.ui;
  const float s = ui.layout.bonusButtonSize;
  Node& root = Placed(*b.refs.bonusesUI, name, anchor, pos, {s, s});
  auto& view = root.AddComponent<BonusView>();

  Node& btnNode = Placed(root, "Button", {0.5f, 0.5f}, {0, 0}, {s, s});
  Shape(btnNode, ImageShape::Circle, ui.colors.round);
  auto& button = btnNode.AddComponent<Button>();
  btnNode.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Image& icon = Icon(btnNode, sprite, {0, 0}, s * 0.7f);

  // The count badge sits on the top-right edge of the button.
  const float badgeSize = s * 0.42f;
  Node& badge = Placed(btnNode, "Badge", {1.0f, 1.0f}, {-badgeSize * 0.3f, -badgeSize * 0.3f}, {badgeSize, badgeSize});
  Shape(badge, ImageShape::Circle, ui.colors.badge).raycastTarget = false;
  Text& count = Label(badge, "Count", "0", badgeSize * 0.62f, ui.colors.hudText, {0, 0}, {badgeSize, badgeSize});

  // The buy and ad offers hang under the button as a small pill.
  const Vec2 pillSize{s * 1.05f, s * 0.36f};
  const Vec2 pillPos{0, -s * 0.5f};
  Node& buy = Placed(btnNode, "Buy", {0.5f, 0.5f}, pillPos, pillSize);
  Shape(buy, ImageShape::Rounded, ui.colors.accent).raycastTarget = false;
  Icon(buy, "coin", {-pillSize.x * 0.28f, 0}, pillSize.y * 0.8f);
  Text& price =
      Label(buy, "Price", "0", pillSize.y * 0.7f, ui.colors.onAccent, {pillSize.x * 0.14f, 0}, {pillSize.x * 0.6f, pillSize.y});

  Node& watch = Placed(btnNode, "WatchAd", {0.5f, 0.5f}, pillPos, pillSize);
  Shape(watch, ImageShape::Rounded, ui.colors.video).raycastTarget = false;
  Icon(watch, "video", {0, 0}, pillSize.y * 0.8f);

  view._bonusType = type;
  view._btn = &button;
  view._bonusCount = &count;
  view._bonusPrice = &price;
  view._buyLabel = &buy;
  view._watchAdLabel = &watch;
  view._bonusStateImage = &icon;
  view._activeStateSprite = Sprite{sprite, Color::White()};
  view._inctiveStateSprite = Sprite{sprite, ui.colors.bonusUsed};
  view._bonusesController = b.refs.bonuses;
  view._adAdapter = b.refs.adAdapter;
  view._usesLimited = b.content.economy.bonusUsesLimited;
  QB_REQUIRE(view._bonusesController, "BonusView needs _bonusesController");
  return view;
}

// The restore meter: a track with its fill, and the double-reward mark (a tick across the
// middle of the track and the "x2" pill hanging under it). Nothing of it takes a touch,
// so a finger put down on it strikes like one anywhere else over the object.
RestoreMeterView& RestoreMeter(SceneBuild& b, Node& hud) {
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  const UiMeterLayout& m = l.meter;
  GameSceneRefs& r = b.refs;

  Node& holder = Stretched(hud, "Meter");
  InLandscape(holder, RectPlacement::Stretched(0.0f, 0.0f, l.landscape.columnWidth, 0.0f));
  auto& view = holder.AddComponent<RestoreMeterView>();
  const Vec2 size{m.width, m.barHeight + m.markGap + m.markSize.y};
  Node& bar = Placed(holder, "Bar", {0.5f, 1.0f}, {0, -m.top - size.y * 0.5f}, size);
  InLandscape(bar, RectPlacement::At({0.5f, 1.0f}, {0, -l.landscape.topBar - m.landscapeTop - size.y * 0.5f}, size));

  Node& track = Placed(bar, "Track", {0.5f, 1.0f}, {0, -m.barHeight * 0.5f}, {m.width, m.barHeight});
  Shape(track, ImageShape::Rounded, ui.colors.hudPill).raycastTarget = false;
  Node& fillArea = track.CreateChild("FillArea");
  fillArea.AddComponent<RectTransform>().Stretch(m.fillInset, m.fillInset, m.fillInset, m.fillInset);
  Node& fill = Stretched(fillArea, "Fill");
  auto* fillRect = fill.GetComponent<RectTransform>();
  fillRect->anchorMax.x = 0.0f;
  Image& fillImage = Shape(fill, ImageShape::Rounded, ui.colors.hudText, "", (m.barHeight - 2 * m.fillInset) * 0.5f);
  fillImage.raycastTarget = false;

  Node& mark = Stretched(bar, "Double");
  Node& tick = Placed(mark, "Tick", {0.5f, 1.0f}, {0, -(m.barHeight + m.markGap) * 0.5f}, {m.tickWidth, m.barHeight + m.markGap});
  Shape(tick, ImageShape::Rounded, ui.colors.accent).raycastTarget = false;
  Node& pill = Placed(mark, "Mark", {0.5f, 0.0f}, {0, m.markSize.y * 0.5f}, m.markSize);
  Shape(pill, ImageShape::Rounded, ui.colors.accent).raycastTarget = false;
  Localize(Label(pill, "Text", "", m.markFontSize, ui.colors.onAccent, {0, 0}, m.markSize), b.engine.GetStrings(), "hud.double");

  QB_REQUIRE(r.manager, "RestoreMeterView needs _manager");
  QB_REQUIRE(r.startButton, "RestoreMeterView needs _playStarted (the start button)");
  view._manager = r.manager;
  view._playStarted = &r.startButton->OnTap;
  view._restoreSource = [deform = r.deform]() -> Event<float>* {
    DeformationControl* object = deform ? deform->Deform() : nullptr;
    return object ? &object->onRestore : nullptr;
  };
  view._bonuses = r.bonuses;
  view._doubleWhileRemaining = EndGameController::DOUBLE_REWARD_MAX_RESTORED;
  view._bar = &bar;
  view._fill = fillRect;
  view._fillImage = &fillImage;
  view._doubleMark = &mark;
  view._fillColor = ui.colors.hudText;
  view._doubleFillColor = ui.colors.accent;
  return view;
}

}  // namespace

void BuildHud(SceneBuild& b) {
  const UiTuning& ui = b.content.ui;
  const UiLayout& l = ui.layout;
  GameSceneRefs& r = b.refs;

  Node& hud = b.canvas.CreateChild("Hud");
  hud.AddComponent<RectTransform>().Stretch();
  InSafeArea(hud);
  const Vec2 topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f};
  const float rowY = -l.hudTop - l.roundButtonSize * 0.5f;

  // Wallet pill, top left.
  Node& pill =
      Placed(hud, "Wallet", topLeft, {l.hudMargin + l.moneyPillWidth * 0.5f, rowY}, {l.moneyPillWidth, l.roundButtonSize * 0.8f});
  Shape(pill, ImageShape::Rounded, ui.colors.hudPill).raycastTarget = false;
  const float pillH = l.roundButtonSize * 0.8f;
  Icon(pill, "coin", {-l.moneyPillWidth * 0.5f + pillH * 0.5f, 0}, pillH * 0.95f);
  auto& stats = pill.AddComponent<UiPlayerStats>();
  stats.playerMoneyText =
      &Label(pill, "Money", "0", l.hudFontSize, ui.colors.hudText, {pillH * 0.4f, 0}, {l.moneyPillWidth - pillH, pillH});
  r.playerStats = &stats;

  // Level caption, top centre, on a pill like the wallet's: white on the bare sky would
  // not read on the lighter skies.
  Node& caption = Placed(hud, "LevelCaption", {0.5f, 1.0f}, {0, rowY}, {l.captionWidth, l.captionFontSize * 1.5f});
  Shape(caption, ImageShape::Rounded, ui.colors.hudPill).raycastTarget = false;
  auto& levelView = caption.AddComponent<LevelView>();
  levelView._levelText =
      &Label(caption, "Text", "", l.captionFontSize, ui.colors.hudText, {0, 0}, {l.captionWidth, l.captionFontSize * 1.5f});
  QB_REQUIRE(r.manager, "LevelView needs _manager");
  levelView._manager = r.manager;
  r.levelView = &levelView;

  r.restoreMeter = &RestoreMeter(b, hud);

  // Settings and store, top right; the window manager binds them to their windows.
  const float step = l.roundButtonSize + l.roundButtonGap;
  r.settingsButton = &RoundButton(hud, "SettingsButton", "gear", topRight, {-l.hudMargin - l.roundButtonSize * 0.5f, rowY}, ui);
  r.storeButton = &RoundButton(hud, "StoreButton", "cart", topRight, {-l.hudMargin - l.roundButtonSize * 0.5f - step, rowY}, ui);

  // The speaker under the settings button, on the menu only (in play the skip button
  // stands there): it mutes every sound of the game.
  if (r.soundManager) {
    auto& mute = r.soundManager->GetNode().AddComponent<MasterMute>();
    Button& speaker =
        RoundButton(hud, "MuteButton", "sound", topRight, {-l.hudMargin - l.roundButtonSize * 0.5f, rowY - step}, ui, &mute.icon);
    mute.button = &speaker;
    mute.shownWith = r.menuUI;
    r.muteButton = &speaker;
  }

  // Skip: under the top row on the right, hidden until a wrong answer.
  Node& skipHolder = hud.CreateChild("Skip");
  skipHolder.AddComponent<RectTransform>().Stretch();
  InLandscape(skipHolder, LandscapeColumn(l.landscape.columnWidth));
  auto& skipView = skipHolder.AddComponent<SkipButtonView>();
  const Vec2 sz = l.skipButtonSize;
  Node& skip = Placed(skipHolder, "SkipButton", topRight,
                      {-l.hudMargin - sz.x * 0.5f, rowY - l.roundButtonSize * 0.5f - l.skipGap - sz.y * 0.5f}, sz);
  InLandscape(skip, RectPlacement::At({0.5f, 0.0f}, {0, l.landscape.skipBottom}, sz));
  Shape(skip, ImageShape::Rounded, ui.colors.video);
  skipView._skipButton = &skip.AddComponent<Button>();
  skip.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Icon(skip, "video", {-sz.x * 0.28f, 0}, sz.y * 0.62f);
  Localize(Label(skip, "Text", "", sz.y * 0.45f, ui.colors.hudText, {sz.x * 0.14f, 0}, {sz.x * 0.6f, sz.y}),
           b.engine.GetStrings(), "hud.skip");
  QB_REQUIRE(r.manager, "SkipButtonView needs _manager");
  QB_REQUIRE(r.adAdapter, "SkipButtonView needs _adAdapter");
  skipView._manager = r.manager;
  skipView._adAdapter = r.adAdapter;
  r.skipButton = &skipView;

  // Lamp on the left, bomb on the right, above the answer row.
  if (r.bonusesUI && r.bonuses) {
    const float x = l.hudMargin + l.bonusButtonSize * 0.5f;
    r.lampView = &BonusButton(b, "LampView", BonusType::Lamp, "lamp", {0.0f, 0.0f}, {x, l.bonusBottom});
    r.bombView = &BonusButton(b, "BombView", BonusType::Bomb, "bomb", {1.0f, 0.0f}, {-x, l.bonusBottom});
    // The hints themselves belong to the level controller.
    for (BaseBonus* bonus : r.bonuses->_bonuses) {
      if (auto* bomb = dynamic_cast<BonusBomb*>(bonus)) bomb->_manager = r.manager;
      if (auto* lamp = dynamic_cast<BonusLamp*>(bonus)) lamp->_manager = r.manager;
    }
  }
}

}  // namespace qb
