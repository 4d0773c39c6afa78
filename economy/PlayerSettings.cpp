/*
 * Holds both switches in memory and changes them on request events. Each handler updates its field
 * and then writes it as 1 or 0.
 */
#include "economy/PlayerSettings.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Services.h"

namespace qb {

void PlayerSettings::Start() {
  ActionSetValueVibroSettings.Subscribe([this](bool v) { ActionVibroValueChange(v); });
  ActionSetValueSfxSettings.Subscribe([this](bool v) { ActionSfxValueChange(v); });
  PlayerPrefs& prefs = *GetServices().prefs;
  // The fallback of 1 turns a switch on when nothing is stored, whatever the field began with:
  // isVibroValue goes from false to true here.
  isVibroValue = IntToBool(prefs.GetInt(PREFS_SETTINGS_VIBOR, 1));
  isSfxValue = IntToBool(prefs.GetInt(PREFS_SETTINGS_SFX, 1));
}

void PlayerSettings::ActionVibroValueChange(bool value) {
  isVibroValue = value;
  GetServices().prefs->SetInt(PREFS_SETTINGS_VIBOR, BoolToInt(value));
}

void PlayerSettings::ActionSfxValueChange(bool value) {
  isSfxValue = value;
  GetServices().prefs->SetInt(PREFS_SETTINGS_SFX, BoolToInt(value));
}

}  // namespace qb
