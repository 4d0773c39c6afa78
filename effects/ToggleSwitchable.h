// An on/off switch drawn with two marks: one node shown while on, the other while off.
// A click flips it and announces the new value; setting IsOn from code only redraws.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandler.h"

namespace qb {

class Node;

class ToggleSwitchable : public Component, public PointerHandler {
 public:
  // Authored.
  Node* _activeMark = nullptr;
  Node* _inactiveMark = nullptr;
  Event<bool> OnValueChanged;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool value);

  void OnPointerClick(const PointerEventData&) override;

 private:
  void Redraw();
  bool _isOn = false;
};

}  // namespace qb
