// The two user switches (vibration, sound effects). Loaded before the first frame and
// stored at every change, so a flip survives even an app that is killed right after.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class PlayerSettings : public Component {
 public:
  static constexpr const char* PREFS_SETTINGS_VIBOR = "SettingsVibro";
  static constexpr const char* PREFS_SETTINGS_SFX = "SettingsSfx";

  // Requests to set a switch; the settings' own handlers apply and store them.
  Event<bool> ActionSetValueVibroSettings;
  Event<bool> ActionSetValueSfxSettings;

  bool VibroValue() const { return isVibroValue; }
  bool SfxValue() const { return isSfxValue; }

  void Start() override;

  // Only a stored 1 reads as on; anything else (0, 2, garbage) is off.
  static bool IntToBool(int v) { return v == 1; }
  static int BoolToInt(bool b) { return b ? 1 : 0; }

 private:
  void ActionVibroValueChange(bool value);
  void ActionSfxValueChange(bool value);

  bool isVibroValue = false;
  bool isSfxValue = true;
};

}  // namespace qb
