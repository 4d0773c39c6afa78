// One key of the letter keyboard: shows its dealt letter and, when clicked, tells the
// level controller which key it was (by its index in the keyboard).
#pragma once

#include "common/Highlightable.h"
#include "common/Letter.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Vec4.h"

namespace qb {

class QuorbleManager;
class Text;
class Button;

class ButtonLetter : public Component, public Highlightable {
 public:
  Text* bttnText = nullptr;
  Button* bttnCurrent = nullptr;
  QuorbleManager* manager = nullptr;
  Letter value{U' '};
  int index = 0;
  Color _defaultColor = Color::White();
  Color _highlightedColor = Color::White();
  ObjectTemplate _explosionEffectPrefab;

  Text* BttnText() const { return bttnText; }
  Letter Value() const { return value; }
  int Index() const { return index; }
  // Whether the tutorial's highlight is on (the label shows the highlight colour).
  bool IsHighlighted() const { return _highlighted; }

  void Create(QuorbleManager* controller, Letter letter, int keyIndex);
  void SetHighlight(bool IsHighlight) override;
  void PlayExplosionEffect();

  // How long an explosion copy stays before it is removed.
  static constexpr float EXPLOSION_LIFETIME = 4.0f;

 private:
  bool _highlighted = false;
};

}  // namespace qb
