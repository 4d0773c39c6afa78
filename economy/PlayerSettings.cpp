#include "economy/PlayerSettings.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Services.h"
#include "platform/services/MotionPreference.h"

namespace qb {

void PlayerSettings::Start() {
  ActionSetValueVibroSettings.Subscribe([this](bool v) { ActionVibroValueChange(v); });
  ActionSetValueSfxSettings.Subscribe([this](bool v) { ActionSfxValueChange(v); });
  ActionSetValueReducedMotion.Subscribe([this](bool v) { ActionReducedMotionChange(v); });
  PlayerPrefs& prefs = *GetServices().prefs;
  isVibroValue = IntToBool(prefs.GetInt(PREFS_SETTINGS_VIBOR, 1));
  isSfxValue = IntToBool(prefs.GetInt(PREFS_SETTINGS_SFX, 1));
  // Not written until the player flips it, so the device's wish keeps counting until then.
  if (prefs.HasKey(PREFS_REDUCED_MOTION)) {
    isReducedMotion = IntToBool(prefs.GetInt(PREFS_REDUCED_MOTION, 0));
  } else {
    const MotionPreference* device = GetServices().motion;
    isReducedMotion = device && device->PrefersReducedMotion();
  }
}

void PlayerSettings::ActionVibroValueChange(bool value) {
  isVibroValue = value;
  GetServices().prefs->SetInt(PREFS_SETTINGS_VIBOR, BoolToInt(value));
}

void PlayerSettings::ActionReducedMotionChange(bool value) {
  isReducedMotion = value;
  GetServices().prefs->SetInt(PREFS_REDUCED_MOTION, BoolToInt(value));
}

void PlayerSettings::ActionSfxValueChange(bool value) {
  isSfxValue = value;
  GetServices().prefs->SetInt(PREFS_SETTINGS_SFX, BoolToInt(value));
}

}  // namespace qb
