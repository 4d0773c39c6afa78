/*
 * Builds the shared pieces of a window's card from layout numbers in UiTuning. The portrait
 * builders Title and CloseButton and the landscape override CardInLandscape take their offsets
 * from the same TitlePosition and ClosePosition, so a change to either moves both orientations.
 * Positions are offsets from the card's centre, so the card size passed in has to be the size the
 * card really has.
 */
#include "scene/WindowParts.h"

#include "effects/ButtonEffect.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"

namespace qb::window_parts {

using namespace ui_parts;

Node& Card(Node& window, Vec2 size, const UiTuning& ui, Vec2 anchor, Vec2 pos) {
  Node& dim = Stretched(window, "Backdrop");
  Shape(dim, ImageShape::Rect, ui.colors.backdrop, "", 0.0f);
  Node& card = InSafeArea(Placed(window, "Card", anchor, pos, size));
  Shape(card, ImageShape::Rounded, ui.colors.panel, "", ui.layout.card.cornerRadius);
  return card;
}

float TitleHeight(const UiTuning& ui) { return ui.layout.titleFontSize * 1.5f; }

Vec2 TitlePosition(float cardHeight, const UiTuning& ui) {
  // Half the height reaches the top edge; titleTop and half the label's own height then come off,
  // as the position is that of its middle. With height 1000, titleTop 40 and font size 60, the
  // label is 90 high and y is 500 - 40 - 45 = 415.
  return {0, cardHeight * 0.5f - ui.layout.card.titleTop - TitleHeight(ui) * 0.5f};
}

Vec2 TitleSize(const UiTuning& ui) { return {ui.layout.panelWidth - ui.layout.card.titleInset, TitleHeight(ui)}; }

Text& Localized(SceneBuild& b, Text& label, const char* key) {
  Localize(label, b.engine.GetStrings(), key);
  return label;
}

Text& Title(SceneBuild& b, Node& card, const char* key, float cardHeight, const UiTuning& ui) {
  return Localized(
      b, Label(card, "Title", "", ui.layout.titleFontSize, ui.colors.panelTitle, TitlePosition(cardHeight, ui), TitleSize(ui)),
      key);
}

Vec2 CloseSize(const UiTuning& ui) { return {ui.layout.card.closeSize, ui.layout.card.closeSize}; }

Vec2 ClosePosition(Vec2 cardSize, const UiTuning& ui) {
  const UiCardLayout& c = ui.layout.card;
  // On each axis closeInset is the gap left between button and card edge: width 800, size 80 and
  // inset 20 give x = 400 - 40 - 20 = 340.
  return {cardSize.x * 0.5f - c.closeSize * 0.5f - c.closeInset, cardSize.y * 0.5f - c.closeSize * 0.5f - c.closeInset};
}

Button& CloseButton(Node& card, Vec2 cardSize, const UiTuning& ui) {
  const float s = ui.layout.card.closeSize;
  Node& n = Placed(card, "Close", {0.5f, 0.5f}, ClosePosition(cardSize, ui), {s, s});
  Shape(n, ImageShape::Circle, ui.colors.switchOff);
  auto& button = n.AddComponent<Button>();
  n.AddComponent<ButtonEffect>().scaler = ui.buttonPressScale;
  Icon(n, "close", {0, 0}, s * 0.55f, ui.colors.text);
  return button;
}

void CardInLandscape(Node& card, Vec2 wide, Text& title, Button* close, const UiTuning& ui) {
  InLandscape(card, RectPlacement::At({0.5f, 0.5f}, {0, ui.layout.landscape.cardRaise}, wide));
  InLandscape(title.GetNode(), RectPlacement::At({0.5f, 0.5f}, TitlePosition(wide.y, ui), TitleSize(ui)));
  if (close) InLandscape(close->GetNode(), RectPlacement::At({0.5f, 0.5f}, ClosePosition(wide, ui), CloseSize(ui)));
}

}  // namespace qb::window_parts
