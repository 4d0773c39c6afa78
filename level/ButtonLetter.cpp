#include "level/ButtonLetter.h"

#include <string>

#include "level/QuorbleManager.h"
#include "level/TimedDestroy.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void ButtonLetter::Create(QuorbleManager* controller, Letter letter, int keyIndex) {
  manager = controller;
  index = keyIndex;
  value = letter;
  // Dealt letters are keys, which are upper case in every alphabet.
  if (bttnText) bttnText->text = Utf8Of(letter);
  if (bttnCurrent) {
    // A key is dealt again at every level: the old listener must not stay behind, or
    // one tap would place the letter twice.
    bttnCurrent->onClick.Clear();
    bttnCurrent->onClick.Subscribe([this] {
      if (manager) manager->actionButtonClick.Raise(index);
    });
  }
}

void ButtonLetter::SetHighlight(bool IsHighlight) {
  _highlighted = IsHighlight;
  if (bttnText) bttnText->color = IsHighlight ? _highlightedColor : _defaultColor;
}

void ButtonLetter::PlayExplosionEffect() {
  if (!_explosionEffectPrefab.Valid()) return;
  Node& key = GetNode();
  // The copy goes beside the key, not under it: the key is hidden at this moment, and
  // a child of a hidden node would never be seen.
  Node* copy = GetEngine().Instantiate(_explosionEffectPrefab, key.Parent());
  if (auto* keyRect = key.GetComponent<RectTransform>()) {
    auto* rect = copy->GetComponent<RectTransform>();
    if (!rect) rect = &copy->AddComponent<RectTransform>();
    rect->anchorMin = keyRect->anchorMin;
    rect->anchorMax = keyRect->anchorMax;
    rect->pivot = keyRect->pivot;
    rect->anchoredPosition = keyRect->anchoredPosition;
  } else {
    copy->SetPosition(key.Position());
  }
  auto& timer = copy->AddComponent<TimedDestroy>();
  timer.lifetime = EXPLOSION_LIFETIME;
}

}  // namespace qb
