// The wallet labels of the play screen: the money, and optionally the player's name.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class Text;

class UiPlayerStats : public Component {
 public:
  // Authored; either may be left unassigned.
  Text* playerMoneyText = nullptr;
  Text* playerNameText = nullptr;

  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateTextValue(int valueInt, const std::string& valueString);
  EventHandle _walletHandle = 0;
};

}  // namespace qb
