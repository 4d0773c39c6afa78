#include "sound/MasterMute.h"

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace qb {

namespace {
PlayerSettings* CurrentSettings() { return Player::Singletone ? Player::Singletone->Settings() : nullptr; }
}  // namespace

void MasterMute::Start() {
  if (button) button->onClick.Subscribe([this] { Toggle(); });
  Apply();
}

void MasterMute::Update() { Apply(); }

// After every routine of the frame, so the button leaves with the menu in the frame the
// menu goes.
void MasterMute::LateUpdate() {
  if (button && shownWith && button->GetNode().ActiveSelf() != shownWith->ActiveInHierarchy())
    button->GetNode().SetActive(shownWith->ActiveInHierarchy());
}

bool MasterMute::Muted() const {
  const PlayerSettings* settings = CurrentSettings();
  return settings && settings->MuteValue();
}

void MasterMute::Toggle() {
  if (PlayerSettings* settings = CurrentSettings()) settings->ActionSetValueMute.Raise(!settings->MuteValue());
  Apply();
}

void MasterMute::Apply() {
  const bool muted = Muted();
  if (AudioMixer* mixer = GetServices().audio; mixer && mixer->IsMuted() != muted) mixer->SetMuted(muted);
  if (icon) icon->sprite = muted ? mutedSprite : soundOnSprite;
}

}  // namespace qb
