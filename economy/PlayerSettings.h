// The user switches (vibration, sound effects, reduced motion, tap to strike, mute) and
// the language. Loaded before the first frame and stored at every change, so a flip
// survives even an app that is killed right after. Reduced motion, never chosen, follows
// what the device asks of apps (a browser's prefers-reduced-motion); once flipped, the
// player's choice holds. The sound-effects switch keeps its narrow meaning (animation
// sounds and particles); mute is the one that silences everything the game sounds. The
// language, never chosen, is the one the app started in (the device's, else English); a
// stored code no language folder has any more is ignored.
#pragma once

#include <string>
#include "platform/core/Component.h"

#include "platform/core/Event.h"

namespace qb {

class PlayerSettings : public Component {
 public:
  static constexpr const char* PREFS_SETTINGS_VIBOR = "SettingsVibro";
  static constexpr const char* PREFS_SETTINGS_SFX = "SettingsSfx";
  static constexpr const char* PREFS_REDUCED_MOTION = "ReducedMotion";
  static constexpr const char* PREFS_TAP_TO_STRIKE = "TapToStrike";
  static constexpr const char* PREFS_SETTINGS_MUTE = "SettingsMute";
  static constexpr const char* PREFS_SETTINGS_LANGUAGE = "SettingsLanguage";  // a string: "en", "es"

  // Requests to set a switch; the settings' own handlers apply and store them.
  Event<bool> ActionSetValueVibroSettings;
  Event<bool> ActionSetValueSfxSettings;
  // Reduced motion: no give of the struck object, nothing the strikes add to the view.
  // Reduced motion, the one switch for the whole game: the struck object's give, the
  // light circling the object, the guide's hand, sways and slides all keep still.
  Event<bool> ActionSetValueReducedMotion;
  // Tap to strike: each tap on the object is one strike, for players who cannot hold.
  Event<bool> ActionSetValueTapToStrike;
  // Mute: every sound of the game silenced at the audio output.
  Event<bool> ActionSetValueMute;
  // A language code: every text changes at once (the strings' OnLanguageChanged), the
  // level's word with the next level built. A code with no language is ignored.
  Event<std::string> ActionSetValueLanguage;

  bool VibroValue() const { return isVibroValue; }
  bool SfxValue() const { return isSfxValue; }
  bool ReducedMotionValue() const { return isReducedMotion; }
  bool TapToStrikeValue() const { return isTapToStrike; }
  bool MuteValue() const { return isMuted; }
  const std::string& LanguageValue() const;

  void Start() override;

  // Only a stored 1 reads as on; anything else (0, 2, garbage) is off.
  static bool IntToBool(int v) { return v == 1; }
  static int BoolToInt(bool b) { return b ? 1 : 0; }

 private:
  void ActionVibroValueChange(bool value);
  void ActionSfxValueChange(bool value);
  void ActionReducedMotionChange(bool value);
  void ActionTapToStrikeChange(bool value);
  void ActionMuteChange(bool value);
  void ActionLanguageChange(const std::string& code);

  bool isVibroValue = false;
  bool isSfxValue = true;
  bool isReducedMotion = false;
  bool isTapToStrike = false;
  bool isMuted = false;
};

}  // namespace qb
