// What every window's card is made of: the dimmed backdrop and the white card in the
// safe area, its title, its round close button, and where those stand on the shorter,
// wider card of a landscape screen. The windows and the day's stats card share them, so
// every card looks and sits alike.
#pragma once

#include "platform/math/Vec2.h"

namespace qb {

class Button;
class Node;
class Text;
struct SceneBuild;
struct UiTuning;

namespace window_parts {

// The dimmed backdrop (it also keeps touches from reaching the play view) and the card.
Node& Card(Node& window, Vec2 size, const UiTuning& ui, Vec2 anchor = {0.5f, 0.5f}, Vec2 pos = {0, 0});
float TitleHeight(const UiTuning& ui);
Vec2 TitlePosition(float cardHeight, const UiTuning& ui);
Vec2 TitleSize(const UiTuning& ui);
// A label that shows one key of the strings table, in the language being played.
Text& Localized(SceneBuild& b, Text& label, const char* key);
// The card's title: the text of `key`.
Text& Title(SceneBuild& b, Node& card, const char* key, float cardHeight, const UiTuning& ui);
Vec2 CloseSize(const UiTuning& ui);
Vec2 ClosePosition(Vec2 cardSize, const UiTuning& ui);
Button& CloseButton(Node& card, Vec2 cardSize, const UiTuning& ui);
// Landscape: the card `wide` in size and raised clear of a banner along the bottom edge,
// its title and close button (the end window has none) where they stand on it.
void CardInLandscape(Node& card, Vec2 wide, Text& title, Button* close, const UiTuning& ui);

}  // namespace window_parts
}  // namespace qb
