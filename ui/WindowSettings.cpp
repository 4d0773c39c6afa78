/*
 * Copies the player's settings into the switches on opening, then passes each switch change or
 * language tap on as an event raised on those settings. The window keeps no setting values of its
 * own, only the listener handles that opening fills and closing clears. With no player settings to
 * reach, loading and changes are skipped, while the privacy link still works.
 */
#include "ui/WindowSettings.h"

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "effects/ToggleSwitchable.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/Strings.h"
#include "platform/services/Browser.h"
#include "platform/ui/Button.h"

namespace qb {

namespace {
// Looked up afresh on each use rather than cached, so callers must check for null: there may be no
// player yet.
PlayerSettings* CurrentSettings() { return Player::Singletone ? Player::Singletone->Settings() : nullptr; }
}  // namespace

void WindowSettings::OpenWindow(const WindowArgs&) {
  // After a close no listener is attached at this point, so setting the switches cannot come back
  // as changes made by the player.
  LoadSettingValues();
  GetNode().SetActive(true);
  // Opening twice must not double the listeners.
  RemoveListeners();
  if (vibroToggle) _vibroListener = vibroToggle->OnValueChanged.Subscribe([this](bool v) { ActionVibroValueChanged(v); });
  if (sfxToggle) _sfxListener = sfxToggle->OnValueChanged.Subscribe([this](bool v) { ActionSfxValueChanged(v); });
  if (reducedMotionToggle)
    _motionListener = reducedMotionToggle->OnValueChanged.Subscribe([this](bool v) { ActionReducedMotionChanged(v); });
  if (tapToStrikeToggle)
    _tapListener = tapToStrikeToggle->OnValueChanged.Subscribe([this](bool v) { ActionTapToStrikeChanged(v); });
  if (muteToggle) _muteListener = muteToggle->OnValueChanged.Subscribe([this](bool v) { ActionMuteChanged(v); });
  if (_privacyBtn) _privacyListener = _privacyBtn->onClick.Subscribe([this] { OnPrivacyPolicy(); });
  if (_languageBtn) _languageListener = _languageBtn->onClick.Subscribe([this] { ActionNextLanguage(); });
}

void WindowSettings::CloseWindow() {
  GetNode().SetActive(false);
  RemoveListeners();
}

// A handle of 0 means not subscribed, so this can run before the first opening or twice in a row.
void WindowSettings::RemoveListeners() {
  if (vibroToggle && _vibroListener) vibroToggle->OnValueChanged.Unsubscribe(_vibroListener);
  if (sfxToggle && _sfxListener) sfxToggle->OnValueChanged.Unsubscribe(_sfxListener);
  if (reducedMotionToggle && _motionListener) reducedMotionToggle->OnValueChanged.Unsubscribe(_motionListener);
  if (tapToStrikeToggle && _tapListener) tapToStrikeToggle->OnValueChanged.Unsubscribe(_tapListener);
  if (muteToggle && _muteListener) muteToggle->OnValueChanged.Unsubscribe(_muteListener);
  if (_privacyBtn && _privacyListener) _privacyBtn->onClick.Unsubscribe(_privacyListener);
  if (_languageBtn && _languageListener) _languageBtn->onClick.Unsubscribe(_languageListener);
  // Without the reset, the next call would unsubscribe handles that are already gone.
  _vibroListener = _sfxListener = _motionListener = _tapListener = _muteListener = _privacyListener = _languageListener = 0;
}

// With no settings the switches keep the state they already show.
void WindowSettings::LoadSettingValues() {
  PlayerSettings* settings = CurrentSettings();
  if (!settings) return;
  if (vibroToggle) vibroToggle->SetIsOn(settings->VibroValue());
  if (sfxToggle) sfxToggle->SetIsOn(settings->SfxValue());
  if (reducedMotionToggle) reducedMotionToggle->SetIsOn(settings->ReducedMotionValue());
  if (tapToStrikeToggle) tapToStrikeToggle->SetIsOn(settings->TapToStrikeValue());
  if (muteToggle) muteToggle->SetIsOn(settings->MuteValue());
}

// Only raises the request; whoever listens on the settings applies it. The other switch handlers
// work the same way.
void WindowSettings::ActionVibroValueChanged(bool value) {
  if (PlayerSettings* settings = CurrentSettings()) settings->ActionSetValueVibroSettings.Raise(value);
}

void WindowSettings::ActionSfxValueChanged(bool value) {
  if (PlayerSettings* settings = CurrentSettings()) settings->ActionSetValueSfxSettings.Raise(value);
}

void WindowSettings::ActionReducedMotionChanged(bool value) {
  if (PlayerSettings* settings = CurrentSettings()) settings->ActionSetValueReducedMotion.Raise(value);
}

void WindowSettings::ActionTapToStrikeChanged(bool value) {
  if (PlayerSettings* settings = CurrentSettings()) settings->ActionSetValueTapToStrike.Raise(value);
}

void WindowSettings::ActionMuteChanged(bool value) {
  if (PlayerSettings* settings = CurrentSettings()) settings->ActionSetValueMute.Raise(value);
}

// The next language is worked out at the tap, so repeated taps step on from the current one.
void WindowSettings::ActionNextLanguage() {
  if (PlayerSettings* settings = CurrentSettings()) settings->ActionSetValueLanguage.Raise(GetStrings().NextLanguage());
}

void WindowSettings::OnPrivacyPolicy() {
  Browser* browser = GetServices().browser;
  // The browser service is optional: without one the tap is logged and does nothing else.
  if (!browser) {
    Log("[Settings] No browser to open the privacy policy");
    return;
  }
  browser->OpenUrl(_privacyPolicyUrl);
}

}  // namespace qb
