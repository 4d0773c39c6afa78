// The settings window: the vibration, sound, reduced-motion, tap-to-strike and mute
// switches, the language button (each tap steps to the next language found) and the
// privacy-policy link.
// Its listeners exist only while it is open, so closed toggles never reach the settings.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "ui/UiWindow.h"

namespace qb {

class ToggleSwitchable;
class Button;

class WindowSettings : public UiWindow {
 public:
  // Authored.
  ToggleSwitchable* vibroToggle = nullptr;
  ToggleSwitchable* sfxToggle = nullptr;
  ToggleSwitchable* reducedMotionToggle = nullptr;
  ToggleSwitchable* tapToStrikeToggle = nullptr;
  ToggleSwitchable* muteToggle = nullptr;
  Button* _privacyBtn = nullptr;
  Button* _languageBtn = nullptr;
  std::string _privacyPolicyUrl;  // configuration: the address the link opens

  void OpenWindow(const WindowArgs& objargs) override;
  void CloseWindow() override;
  void OnPrivacyPolicy();

 private:
  void LoadSettingValues();
  void ActionVibroValueChanged(bool value);
  void ActionSfxValueChanged(bool value);
  void ActionReducedMotionChanged(bool value);
  void ActionTapToStrikeChanged(bool value);
  void ActionMuteChanged(bool value);
  void ActionNextLanguage();
  void RemoveListeners();

  EventHandle _vibroListener = 0;
  EventHandle _sfxListener = 0;
  EventHandle _motionListener = 0;
  EventHandle _tapListener = 0;
  EventHandle _muteListener = 0;
  EventHandle _privacyListener = 0;
  EventHandle _languageListener = 0;
};

}  // namespace qb
