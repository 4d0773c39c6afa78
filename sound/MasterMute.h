// The player's mute: every frame the audio output follows the mute switch, so taps,
// thuds, the win and the fail fall silent with the animation sounds (the sound-effects
// switch reaches only those), and the speaker button on the menu shows and flips it.
// The switch lives in the player's settings; whichever control flips it, the output and
// the button follow in the same frame.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace qb {

class Button;
class Image;
class Node;

class MasterMute : public Component {
 public:
  // Optional: the speaker button, the glyph it shows for each state, and the screen it
  // belongs to (it is shown exactly while that is: the menu).
  Button* button = nullptr;
  Image* icon = nullptr;
  const Node* shownWith = nullptr;
  std::string soundOnSprite = "sound";
  std::string mutedSprite = "sound_off";

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The switch as the player set it (false before the settings are up).
  bool Muted() const;
  // What the button's tap does.
  void Toggle();

 private:
  void Apply();
};

}  // namespace qb
