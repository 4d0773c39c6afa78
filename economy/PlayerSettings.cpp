#include "economy/PlayerSettings.h"

#include "platform/core/Services.h"
#include "platform/services/PlayerPrefs.h"

namespace qb {

void PlayerSettings::Start() {
  ActionSetValueVibroSettings.Subscribe([this](bool v) { ActionVibroValueChange(v); });
  ActionSetValueSfxSettings.Subscribe([this](bool v) { ActionSfxValueChange(v); });
  if (PlayerPrefs* prefs = GetServices().prefs) {
    isVibroValue = IntToBool(prefs->GetInt(PREFS_SETTINGS_VIBOR, 1));
    isSfxValue = IntToBool(prefs->GetInt(PREFS_SETTINGS_SFX, 1));
  }
}

void PlayerSettings::ActionVibroValueChange(bool value) {
  isVibroValue = value;
  if (PlayerPrefs* prefs = GetServices().prefs) prefs->SetInt(PREFS_SETTINGS_VIBOR, BoolToInt(value));
}

void PlayerSettings::ActionSfxValueChange(bool value) {
  isSfxValue = value;
  if (PlayerPrefs* prefs = GetServices().prefs) prefs->SetInt(PREFS_SETTINGS_SFX, BoolToInt(value));
}

}  // namespace qb
