// The user switches (vibration, sound effects, reduced motion). Loaded before the first
// frame and stored at every change, so a flip survives even an app that is killed right
// after. Reduced motion, never chosen, follows what the device asks of apps (a browser's
// prefers-reduced-motion); once flipped, the player's choice holds.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class PlayerSettings : public Component {
 public:
  static constexpr const char* PREFS_SETTINGS_VIBOR = "SettingsVibro";
  static constexpr const char* PREFS_SETTINGS_SFX = "SettingsSfx";
  static constexpr const char* PREFS_REDUCED_MOTION = "ReducedMotion";

  // Requests to set a switch; the settings' own handlers apply and store them.
  Event<bool> ActionSetValueVibroSettings;
  Event<bool> ActionSetValueSfxSettings;
  // Reduced motion: no give of the struck object, nothing the strikes add to the view.
  Event<bool> ActionSetValueReducedMotion;

  bool VibroValue() const { return isVibroValue; }
  bool SfxValue() const { return isSfxValue; }
  bool ReducedMotionValue() const { return isReducedMotion; }

  void Start() override;

  // Only a stored 1 reads as on; anything else (0, 2, garbage) is off.
  static bool IntToBool(int v) { return v == 1; }
  static int BoolToInt(bool b) { return b ? 1 : 0; }

 private:
  void ActionVibroValueChange(bool value);
  void ActionSfxValueChange(bool value);
  void ActionReducedMotionChange(bool value);

  bool isVibroValue = false;
  bool isSfxValue = true;
  bool isReducedMotion = false;
};

}  // namespace qb
