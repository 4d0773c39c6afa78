/*
 * Stores the new state first and redraws the marks from it; either mark may be null and is then
 * skipped.
 */
#include "effects/ToggleSwitchable.h"

#include "platform/core/Node.h"

namespace qb {

void ToggleSwitchable::SetIsOn(bool value) {
  _isOn = value;
  Redraw();
}

void ToggleSwitchable::OnPointerClick(const PointerEventData&) {
  _isOn = !_isOn;
  Redraw();
  OnValueChanged.Raise(_isOn);
}

void ToggleSwitchable::Redraw() {
  if (_activeMark) _activeMark->SetActive(_isOn);
  if (_inactiveMark) _inactiveMark->SetActive(!_isOn);
}

}  // namespace qb
