// The wallet as a plain value: who the player is and how many coins they hold. Handed out
// by copy, so a reader can never change the balance behind the player's back.
#pragma once

#include <string>

namespace qb {

struct PlayerInfo {
  std::string playerName = "localplayer";
  int playerMoney = 0;
};

}  // namespace qb
