/*
 * Turns requests to change a setting into live and stored values. Start binds one handler to each
 * request event and then loads the saved state; from then on a handler updates its value and
 * writes it to the preferences store in the same call. The language is the exception: the shared
 * strings hold it, and only its code is stored here. The preferences service must be in place
 * before Start runs.
 */
#include "economy/PlayerSettings.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Services.h"
#include "platform/core/Strings.h"
#include "platform/services/MotionPreference.h"

namespace qb {

void PlayerSettings::Start() {
  ActionSetValueVibroSettings.Subscribe([this](bool v) { ActionVibroValueChange(v); });
  ActionSetValueSfxSettings.Subscribe([this](bool v) { ActionSfxValueChange(v); });
  ActionSetValueReducedMotion.Subscribe([this](bool v) { ActionReducedMotionChange(v); });
  ActionSetValueTapToStrike.Subscribe([this](bool v) { ActionTapToStrikeChange(v); });
  ActionSetValueMute.Subscribe([this](bool v) { ActionMuteChange(v); });
  ActionSetValueLanguage.Subscribe([this](const std::string& code) { ActionLanguageChange(code); });
  PlayerPrefs& prefs = *GetServices().prefs;
  // The fallback of 1 makes vibration on for a new player, although the field itself starts as
  // false.
  isVibroValue = IntToBool(prefs.GetInt(PREFS_SETTINGS_VIBOR, 1));
  isSfxValue = IntToBool(prefs.GetInt(PREFS_SETTINGS_SFX, 1));
  // Both off until the player chooses them: the game plays as designed out of the box.
  isTapToStrike = IntToBool(prefs.GetInt(PREFS_TAP_TO_STRIKE, 0));
  isMuted = IntToBool(prefs.GetInt(PREFS_SETTINGS_MUTE, 0));
  // Not written until the player flips it, so the device's wish keeps counting until then.
  if (prefs.HasKey(PREFS_REDUCED_MOTION)) {
    isReducedMotion = IntToBool(prefs.GetInt(PREFS_REDUCED_MOTION, 0));
  } else {
    const MotionPreference* device = GetServices().motion;
    // With no motion service, reduced motion stays off.
    isReducedMotion = device && device->PrefersReducedMotion();
  }
  if (prefs.HasKey(PREFS_SETTINGS_LANGUAGE)) GetStrings().Use(prefs.GetString(PREFS_SETTINGS_LANGUAGE));
}

const std::string& PlayerSettings::LanguageValue() const { return GetStrings().Language(); }

void PlayerSettings::ActionLanguageChange(const std::string& code) {
  // Switching comes before storing, so a rejected code never replaces the saved one.
  if (!GetStrings().Use(code)) {
    Log("[Settings] No language '" + code + "' to change to");
    return;
  }
  GetServices().prefs->SetString(PREFS_SETTINGS_LANGUAGE, code);
}

void PlayerSettings::ActionVibroValueChange(bool value) {
  isVibroValue = value;
  GetServices().prefs->SetInt(PREFS_SETTINGS_VIBOR, BoolToInt(value));
}

void PlayerSettings::ActionReducedMotionChange(bool value) {
  isReducedMotion = value;
  // This write creates the key that Start looks for, so from the next start the stored choice is
  // used instead of the device's wish, even if both agree.
  GetServices().prefs->SetInt(PREFS_REDUCED_MOTION, BoolToInt(value));
}

void PlayerSettings::ActionTapToStrikeChange(bool value) {
  isTapToStrike = value;
  GetServices().prefs->SetInt(PREFS_TAP_TO_STRIKE, BoolToInt(value));
}

void PlayerSettings::ActionMuteChange(bool value) {
  isMuted = value;
  GetServices().prefs->SetInt(PREFS_SETTINGS_MUTE, BoolToInt(value));
}

void PlayerSettings::ActionSfxValueChange(bool value) {
  isSfxValue = value;
  GetServices().prefs->SetInt(PREFS_SETTINGS_SFX, BoolToInt(value));
}

}  // namespace qb
