// The screens' tuning, from the "ui" section of content/tuning.json: the privacy-policy
// address, the texts, colours and sizes of the HUD and the three windows, and the feel
// of the widget effects. The defaults are what a missing value means.
#pragma once

#include <string>

#include "platform/math/Vec2.h"
#include "platform/math/Vec4.h"
#include "platform/ui/CanvasFit.h"

namespace qb {

struct UiColors {
  Color backdrop = Color::Rgb8(12, 16, 40, 170);     // dims the play view under a window
  Color panel = Color::Rgb8(255, 255, 255);
  Color panelTitle = Color::Rgb8(43, 45, 66);
  Color text = Color::Rgb8(43, 45, 66);
  Color mutedText = Color::Rgb8(120, 124, 146);
  Color accent = Color::Rgb8(255, 140, 66);          // main action buttons
  Color confirm = Color::Rgb8(76, 195, 138);          // continue, buy
  Color video = Color::Rgb8(123, 108, 246);           // rewarded-ad buttons
  Color hudPill = Color::Rgb8(20, 24, 48, 110);
  Color hudText = Color::Rgb8(255, 255, 255);
  Color round = Color::Rgb8(255, 255, 255);           // round HUD buttons
  Color roundIcon = Color::Rgb8(43, 45, 66);
  Color badge = Color::Rgb8(239, 71, 111);
  Color switchOn = Color::Rgb8(76, 195, 138);
  Color switchOff = Color::Rgb8(190, 194, 210);
  Color bonusUsed = Color::Rgb8(255, 255, 255, 110);
  Color itemCard = Color::Rgb8(238, 240, 248);
  Color itemSelected = Color::Rgb8(255, 183, 3);
  Color itemLocked = Color::Rgb8(20, 24, 48, 150);
};

struct UiTexts {
  std::string endTitle = "LEVEL COMPLETE";
  std::string continueLabel = "CONTINUE";
  std::string settingsTitle = "SETTINGS";
  std::string vibration = "VIBRATION";
  std::string sound = "SOUND";
  std::string privacy = "PRIVACY POLICY";
  std::string storeTitle = "HAMMERS";
  std::string buy = "BUY";
  std::string skip = "SKIP";
};

// Where the play screen puts things on a landscape canvas: the keyboard, answer row and
// bonus buttons stand in a column at the right edge of the safe area (laid out inside it
// as on an upright phone), the HUD row runs along the top, and the object is framed in
// the rest.
struct UiLandscapeLayout {
  float columnWidth = 1080.0f;
  float topBar = 230.0f;             // height kept clear of the object along the top
  float skipBottom = 780.0f;         // the skip button's centre, between the bonus buttons
  float viewHalfExtent = 0.36f;      // tangent of the half view angle fitted into the object's area
  float storeButtonsWidth = 770.0f;  // the store's buy and reward buttons, beside its grid
  float cardHeight = 840.0f;         // the end and settings windows' cards
  float cardRaise = 70.0f;           // the cards' centres above the middle, clear of a bottom banner
};

struct UiLayout {
  float hudTop = 70.0f;          // from the top of the canvas to the centre of the HUD row
  float hudMargin = 40.0f;       // from the canvas sides
  float roundButtonSize = 130.0f;
  float moneyPillWidth = 300.0f;
  float hudFontSize = 60.0f;
  float captionFontSize = 64.0f;
  float bonusButtonSize = 170.0f;
  float bonusBottom = 780.0f;    // from the bottom of the canvas to the bonus buttons' centre
  Vec2 skipButtonSize{260.0f, 110.0f};
  float panelWidth = 900.0f;
  float titleFontSize = 84.0f;
  float labelFontSize = 56.0f;
  float buttonHeight = 150.0f;
  Vec2 storeCellSize{250.0f, 250.0f};
  Vec2 storeCellSpacing{30.0f, 30.0f};
  int storeColumns = 3;
  float storeBottom = 170.0f;    // from the bottom of the canvas to the store sheet
  CanvasFitSettings canvas;
  UiLandscapeLayout landscape;
};

struct UiTuning {
  std::string privacyPolicyUrl = "https://quorble.example.com/privacy";
  int storeSlideFrames = 18;          // frames the store panel takes to slide in or out
  Vec2 storeSlideOffset{0.0f, -2400.0f};
  float buttonPressScale = 0.9f;      // ButtonEffect.scaler
  float inactiveOpacity = 0.7f;       // ActivatableButton._transparentMultiplier
  float hoverResize = 1.1f;           // StoreObjectItem.hoverResize
  UiColors colors;
  UiTexts texts;
  UiLayout layout;
};

}  // namespace qb
