// Builds the first-level guide: the moving hand over the object with its caption (a
// touch on the hand dismisses it), the type-the-word hint, and the controller with its
// references. Both hints start hidden; the controller shows them. On a landscape canvas
// they follow the object into its area beside the column of keys.
//
// The guide is drawn on a canvas of its own beneath the game's: the screens, windows and
// ads always lie above it and take their touches first, and nothing of it takes a touch
// from the UI, so a finger on the hand strikes the object as one beside it does.
#include "hammer/TouchCollider.h"
#include "level/QuorbleManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneBuild.h"
#include "scene/UiParts.h"
#include "tutorial/KeepClearOfButtons.h"
#include "tutorial/MovingHand.h"
#include "tutorial/TutorialController.h"

namespace qb {

namespace {

// Upright, the object sits a little above the middle of the screen, over the keyboard;
// on a landscape canvas the camera centres it in its area.
constexpr float OBJECT_HEIGHT_ON_CANVAS = 190.0f;
constexpr Color HINT_PANEL{0.08f, 0.09f, 0.19f, 0.72f};
// The game's canvas draws at 0 and the ads' far above it.
constexpr int GUIDE_SORTING_ORDER = -1;

// The middle of the object's area on a landscape canvas, from the safe area's centre.
Vec2 LandscapeObjectCentre(const UiLandscapeLayout& wide) { return {-wide.columnWidth * 0.5f, -wide.topBar * 0.5f}; }

Text& Caption(SceneBuild& b, Node& parent, const char* key, Vec2 position, float fontSize, float width) {
  Node& n = parent.CreateChild("Caption");
  n.AddComponent<RectTransform>().Place({0.5f, 0.5f}, position, {width, fontSize * 1.5f});
  n.GetComponent<RectTransform>()->insideSafeArea = true;
  auto& label = n.AddComponent<Text>();
  label.fontSize = fontSize;
  label.color = Color::White();
  Localize(label, b.engine.GetStrings(), key);
  return label;
}

}  // namespace

void BuildTutorial(SceneBuild& b) {
  GameSceneRefs& r = b.refs;
  const Vec2 wide = LandscapeObjectCentre(b.content.ui.layout.landscape);
  const UiTutorialLayout& l = b.content.ui.layout.tutorial;
  const Vec2 handSize{l.handSize, l.handSize};

  Node& guideCanvas = b.engine.CreateNode("GuideCanvas");
  auto& canvas = guideCanvas.AddComponent<Canvas>();
  canvas.fit = b.content.ui.layout.canvas;
  canvas.sortingOrder = GUIDE_SORTING_ORDER;

  Node& handGuide = guideCanvas.CreateChild("TutorialHand");
  handGuide.AddComponent<RectTransform>().Stretch();
  auto& touch = handGuide.AddComponent<TouchCollider>();
  r.touchCollider = &touch;
  // The hand swings about its spot, which is what moves with the screen's shape.
  Node& spot = handGuide.CreateChild("HandSpot");
  spot.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {l.handOffset.x, OBJECT_HEIGHT_ON_CANVAS + l.handOffset.y}, handSize);
  ui_parts::InSafeArea(spot);
  ui_parts::InLandscape(spot, RectPlacement::At({0.5f, 0.5f}, wide + l.handOffset, handSize));
  Node& hand = spot.CreateChild("Hand");
  hand.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.0f, 0.0f}, handSize);
  auto& handImage = hand.AddComponent<Image>();
  handImage.sprite = "hand";
  handImage.raycastTarget = false;  // the collider watches its fingers itself
  touch.touchArea = hand.GetComponent<RectTransform>();
  hand.AddComponent<MovingHand>().reducedMotion = ui_parts::ReducedMotion();
  Text& handCaption =
      Caption(b, handGuide, "tutorial.hand", {0.0f, OBJECT_HEIGHT_ON_CANVAS + l.handCaptionY}, l.handFontSize, l.captionWidth);
  ui_parts::InLandscape(handCaption.GetNode(), RectPlacement::At({0.5f, 0.5f}, wide + Vec2{0.0f, l.handCaptionLandscapeY},
                                                                 {l.captionWidth, l.handFontSize * 1.5f}));
  handGuide.SetActive(false);

  Node& typeHint = guideCanvas.CreateChild("TutorialTypeWord");
  typeHint.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.0f, OBJECT_HEIGHT_ON_CANVAS + l.typeHintY}, l.typeHintSize);
  ui_parts::InSafeArea(typeHint);
  ui_parts::InLandscape(
      typeHint, RectPlacement::At({0.5f, 0.5f}, wide + Vec2{0.0f, l.typeHintY}, {l.typeHintLandscapeWidth, l.typeHintSize.y}));
  Node& hintPanel = ui_parts::Stretched(typeHint, "Panel");
  auto& panel = hintPanel.AddComponent<Image>();
  panel.shape = ImageShape::Rounded;
  panel.cornerRadius = l.typeHintCorner;
  panel.color = HINT_PANEL;
  panel.raycastTarget = false;  // the hint must not eat the strikes under it
  Caption(b, hintPanel, "tutorial.typeHint", {0.0f, 0.0f}, l.typeHintFontSize, l.captionWidth);
  typeHint.AddComponent<KeepClearOfButtons>().panel = hintPanel.GetComponent<RectTransform>();
  typeHint.SetActive(false);

  Node& node = b.world.CreateChild("Tutorial");
  auto& tutorial = node.AddComponent<TutorialController>();
  tutorial._testDeform = r.deform;
  tutorial._movingHandEffect = &handGuide;
  tutorial._lettersUI = r.lettersUI;
  tutorial._typeWordGuide = &typeHint;
  tutorial._bonuses = r.bonusesUI;
  tutorial._manager = r.manager;
  tutorial._hammerEffectController = r.hammer;
  tutorial._cameraMovementController = r.cameraMovement;
  r.tutorial = &tutorial;
}

}  // namespace qb
