#include "hammer/HammerSkinChanger.h"

#include <string>

#include "common/GlobalData.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"

namespace qb {

void HammerSkinChanger::Awake() { SetSkin(GlobalData::CurrentSkin(*GetServices().prefs)); }

void HammerSkinChanger::SetSkin(int id) {
  for (Node* skin : _skins)
    if (skin) skin->SetActive(false);
  PlayerPrefs& prefs = *GetServices().prefs;
  GlobalData::SetCurrentSkin(prefs, id);
  const int current = GlobalData::CurrentSkin(prefs);
  // A store item with a skin index we do not have: leave every skin hidden rather than
  // fail, and say so, since the saved choice now names a missing skin.
  if (current < 0 || current >= static_cast<int>(_skins.size()) || !_skins[static_cast<std::size_t>(current)]) {
    Log("[HammerSkinChanger] No skin " + std::to_string(current) + " among " + std::to_string(_skins.size()) + " skins");
    return;
  }
  _skins[static_cast<std::size_t>(current)]->SetActive(true);
}

}  // namespace qb
