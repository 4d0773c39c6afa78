// The screens' tuning, from the "ui" section of content/tuning.json: the privacy-policy
// address, the colours and sizes of the HUD and the three windows, and the feel
// of the widget effects. The defaults are what a missing value means.
#pragma once

#include <string>

#include "platform/math/Vec2.h"
#include "platform/math/Vec4.h"
#include "platform/ui/CanvasFit.h"

namespace qb {

struct UiColors {
  Color backdrop = Color::Rgb8(12, 16, 40, 170);  // dims the play view under a window
  Color panel = Color::Rgb8(255, 255, 255);
  Color panelTitle = Color::Rgb8(43, 45, 66);
  Color text = Color::Rgb8(43, 45, 66);
  Color mutedText = Color::Rgb8(120, 124, 146);
  Color accent = Color::Rgb8(255, 140, 66);   // main action buttons
  Color onAccent = Color::Rgb8(43, 45, 66);   // text on the accent (white would not read)
  Color confirm = Color::Rgb8(76, 195, 138);  // continue, buy
  Color video = Color::Rgb8(123, 108, 246);   // rewarded-ad buttons
  Color hudPill = Color::Rgb8(20, 24, 48, 110);
  Color hudText = Color::Rgb8(255, 255, 255);
  Color round = Color::Rgb8(255, 255, 255);  // round HUD buttons
  Color roundIcon = Color::Rgb8(43, 45, 66);
  Color badge = Color::Rgb8(239, 71, 111);
  Color switchOn = Color::Rgb8(76, 195, 138);
  Color switchOff = Color::Rgb8(190, 194, 210);
  Color bonusUsed = Color::Rgb8(255, 255, 255, 110);
  Color itemCard = Color::Rgb8(238, 240, 248);
  Color itemSelected = Color::Rgb8(255, 183, 3);
  Color itemLocked = Color::Rgb8(20, 24, 48, 150);
};

// Where the play screen puts things on a landscape canvas: the keyboard, answer row and
// bonus buttons stand in a column at the right edge of the safe area (laid out inside it
// as on an upright phone), the HUD row runs along the top, and the object is framed in
// the rest.
struct UiLandscapeLayout {
  float columnWidth = 1080.0f;
  float topBar = 230.0f;             // height kept clear of the object along the top
  float skipBottom = 780.0f;         // the skip button's centre, between the bonus buttons
  float storeButtonsWidth = 770.0f;  // the store's buy and reward buttons, beside its grid
  float cardHeight = 840.0f;         // the end and settings windows' cards
  float cardRaise = 70.0f;           // the cards' centres above the middle, clear of a bottom banner
};

// What the three windows' cards share: the rounded corners, the title band under the
// top edge and the close button in the top right corner.
struct UiCardLayout {
  float cornerRadius = 56.0f;
  float titleTop = 40.0f;    // from the card's top edge to the title band
  float titleInset = 80.0f;  // the title band is this much narrower than the panel
  float closeSize = 110.0f;
  float closeInset = 24.0f;  // from the card's top and right edges to the close button
};

// The end-of-level card: the winnings on top, the two gifts in a row under them, the
// continue button at the bottom. Positions are from the card's centre.
struct UiEndWindowLayout {
  float cardHeight = 1000.0f;
  Vec2 coinPosition{-150.0f, 170.0f};
  float coinSize = 150.0f;
  Vec2 moneyPosition{135.0f, 170.0f};
  Vec2 moneySize{360.0f, 160.0f};
  float moneyFontSize = 120.0f;
  float giftsY = -50.0f;  // the bomb and lamp row
  float giftIconSize = 110.0f;
  float bombIconX = -240.0f;
  float bombLabelX = -75.0f;
  float lampIconX = 100.0f;
  float lampLabelX = 265.0f;
  Vec2 giftLabelSize{180.0f, 110.0f};
  float continueWidth = 600.0f;
  float continueBottom = 60.0f;  // from the card's bottom edge to the button
};

// The settings card: a row per switch (icon, label, switch), and along the bottom the
// privacy link beside the language button. Upright the rows stand one under another at
// their own heights; on the shorter landscape card, which is wider, they fill two columns
// from the top, so they must fit between its title and bottom row three to a column.
struct UiSettingsLayout {
  float cardHeight = 1220.0f;
  float vibrationY = 320.0f;  // the rows' centres above the card's centre
  float soundY = 160.0f;
  float reducedMotionY = 0.0f;
  float tapToStrikeY = -160.0f;
  float muteY = -320.0f;
  float landscapeWidth = 1760.0f;   // the landscape card, two columns of rows
  float landscapeRowTop = 160.0f;   // its first row's centre above the card's centre
  float landscapeRowStep = 160.0f;  // from one row's centre to the next one's below
  float rowInset = 120.0f;          // a row is this much narrower than the panel
  float rowHeight = 130.0f;
  float iconX = 55.0f;  // from the row's left edge to the icon's centre
  float iconSize = 90.0f;
  float labelLeft = 130.0f;  // from the row's left edge to the label's
  Vec2 labelSize{470.0f, 120.0f};
  Vec2 switchSize{170.0f, 90.0f};
  float knobInset = 8.0f;        // around the switch's knob
  float privacyBottom = 110.0f;  // from the card's bottom edge to the link's and the language button's centres
  Vec2 privacySize{420.0f, 150.0f};
  float privacyX = -180.0f;  // the link's centre, left of the card's centre
  Vec2 languageButtonSize{320.0f, 150.0f};
  float languageX = 230.0f;  // the language button's centre, right of the card's centre
};

// The store sheet: the title band, the grid, then the buy and reward buttons (beside
// the grid on a landscape canvas).
struct UiStoreLayout {
  float titleBand = 220.0f;    // from the sheet's top edge to the grid
  float margin = 60.0f;        // around the grid and the buttons
  float buttonGap = 30.0f;     // between the buy and reward buttons
  float buttonInset = 160.0f;  // the buttons are this much narrower than the sheet
  float itemCorner = 40.0f;    // a hammer card's corners
  float itemSelectedInset = 12.0f;
  float itemSelectedCorner = 30.0f;
  float buyCoinX = 40.0f;  // the coin on the buy button, from its centre
  float buyLabelWidth = 300.0f;
  float priceGap = 130.0f;  // from the coin to the price's centre, past the coin
  float priceWidth = 260.0f;
  float rewardLabelWidth = 220.0f;
};

// The first level's guide, placed from the object's centre: the swinging hand and its
// caption, and the type-the-word hint. A landscape canvas has the object in its own area
// with the keys beside it, so the hand's caption can sit closer.
struct UiTutorialLayout {
  Vec2 handOffset{60.0f, -80.0f};
  float handSize = 230.0f;
  float captionWidth = 1000.0f;
  float handFontSize = 64.0f;
  float handCaptionY = -300.0f;
  float handCaptionLandscapeY = -230.0f;
  float typeHintY = -260.0f;
  Vec2 typeHintSize{900.0f, 170.0f};
  float typeHintLandscapeWidth = 800.0f;
  float typeHintCorner = 60.0f;
  float typeHintFontSize = 72.0f;
};

// The restore meter: a slim track under the level caption (upright) or over the top of
// the object's area (landscape), centred, with the double-reward mark hanging under the
// track at its middle.
struct UiMeterLayout {
  float width = 420.0f;
  float barHeight = 30.0f;
  float fillInset = 6.0f;      // between the track's edge and its fill
  float top = 200.0f;          // upright: from the safe area's top to the meter's top edge
  float landscapeTop = 24.0f;  // landscape: from the top bar's lower edge to the meter's top edge
  Vec2 markSize{104.0f, 56.0f};
  float markGap = 4.0f;  // between the track and the mark under it
  float markFontSize = 46.0f;
  float tickWidth = 6.0f;  // the line across the track at the mark
};

// The level map: a card with a grid of level cells that scrolls, as many columns as fit.
struct UiMapLayout {
  float cardHeight = 1500.0f;  // upright; on a landscape canvas the card is landscape.cardHeight tall
  float landscapeWidth = 1800.0f;
  float cellSize = 180.0f;
  float cellGap = 24.0f;
  float cellCorner = 36.0f;
  float numberFontSize = 48.0f;
  float gridTop = 190.0f;           // from the card's top edge to the grid's
  float gridBottom = 50.0f;         // from the grid's bottom to the card's bottom edge
  float gridInset = 40.0f;          // from each side of the card
  Vec2 buttonSize{420.0f, 150.0f};  // the menu's LEVELS button: 44 CSS px high on a 320 px wide phone
  float buttonBottom = 330.0f;      // from the safe area's bottom to the button's centre
  float wheelStep = 120.0f;         // canvas units scrolled per wheel notch
};

// The day's card on the menu (upright: just over the prompt, where the keys stand in play;
// landscape: at the bottom right); the pill buttons: share, just outside the end card
// (upright: under it; landscape: beside it), and stats, on the settings card's bottom
// line beside the privacy link. The stats card lists its rows from its top.
struct UiDailyLayout {
  Vec2 cardSize{760.0f, 240.0f};
  float cardBottom = 640.0f;  // upright: from the safe area's bottom to the card's bottom edge, over the prompt
  Vec2 landscapeCardSize{500.0f, 280.0f};
  Vec2 landscapeCardMargin{60.0f, 200.0f};  // landscape: from the safe area's right and bottom
  float titleFontSize = 40.0f;
  float lineFontSize = 52.0f;
  float smallFontSize = 40.0f;
  Vec2 pillSize{330.0f, 150.0f};  // 44 CSS px tall on a 320 px wide phone
  float pillGap = 50.0f;          // between a card's edge and the pill outside it
  float bottomLineGap = 15.0f;    // between the settings card's three bottom buttons
  float pillFontSize = 50.0f;
  float statsCardHeight = 1000.0f;
  float statsRowsTop = 230.0f;  // from the stats card's top edge to the first row's centre
  float statsRowStep = 105.0f;
  float statsLandscapeRowsTop = 210.0f;  // the same on the shorter landscape card
  float statsLandscapeRowStep = 84.0f;
  float statsFontSize = 50.0f;
};

struct UiLayout {
  float hudTop = 70.0f;     // from the top of the canvas to the centre of the HUD row
  float hudMargin = 40.0f;  // from the canvas sides
  float roundButtonSize = 130.0f;
  float roundButtonGap = 24.0f;  // between the settings and store buttons
  float captionWidth = 420.0f;   // the level caption
  float skipGap = 40.0f;         // between the HUD row and the skip button under it
  float moneyPillWidth = 300.0f;
  float hudFontSize = 60.0f;
  float captionFontSize = 64.0f;
  float bonusButtonSize = 170.0f;
  float bonusBottom = 780.0f;  // from the bottom of the canvas to the bonus buttons' centre
  Vec2 skipButtonSize{260.0f, 110.0f};
  float panelWidth = 900.0f;
  float titleFontSize = 84.0f;
  float labelFontSize = 56.0f;
  float buttonHeight = 150.0f;
  Vec2 storeCellSize{250.0f, 250.0f};
  Vec2 storeCellSpacing{30.0f, 30.0f};
  int storeColumns = 3;
  float storeBottom = 170.0f;  // from the bottom of the canvas to the store sheet
  CanvasFitSettings canvas;
  UiLandscapeLayout landscape;
  UiCardLayout card;
  UiEndWindowLayout endWindow;
  UiSettingsLayout settings;
  UiStoreLayout store;
  UiTutorialLayout tutorial;
  UiMeterLayout meter;
  UiMapLayout map;
  UiDailyLayout daily;
};

struct UiTuning {
  std::string privacyPolicyUrl = "https://quorble.example.com/privacy";
  int storeSlideFrames = 18;  // frames the store panel takes to slide in or out
  Vec2 storeSlideOffset{0.0f, -2400.0f};
  float buttonPressScale = 0.9f;  // ButtonEffect.scaler
  float inactiveOpacity = 0.7f;   // ActivatableButton._transparentMultiplier
  float hoverResize = 1.1f;       // StoreObjectItem.hoverResize
  UiColors colors;
  UiLayout layout;
};

}  // namespace qb
