// The one wallet of the game and the way to the user settings. Other code never changes
// the balance directly: it raises ActionPlayerAddMoney / ActionPlayerDeleteMoney, and the
// player applies the change, writes it to the store and announces it through
// ActionPlayerDataUpdate. Reached from everywhere through Player::Singletone once the
// level controller has called Init.
#pragma once

#include <mutex>
#include <string>

#include "economy/PlayerInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class PlayerSettings;
class HammerItem;
class PlayerPrefs;

class Player : public Component {
 public:
  static constexpr int DEFAUL_PLAYER_MONEY = 30;
  static constexpr const char* DEFAUL_PLAYER_NAME = "localplayer";
  static constexpr const char* PREFS_PLAYER_MONEY = "PlayerMoney";
  static constexpr const char* PREFS_PLAYER_NAME = "PlayerName";

  // The registered player: null until the first Init, cleared when that player dies.
  static Player* Singletone;

  ~Player() override;

  // Authored references.
  PlayerSettings* settings = nullptr;
  HammerItem* hammer = nullptr;

  Event<int> ActionPlayerAddMoney;
  Event<int> ActionPlayerDeleteMoney;
  Event<std::string> ActionPlayerEditName;
  // After every change of the wallet: (money, name).
  Event<int, std::string> ActionPlayerDataUpdate;

  // Registers this player, loads or creates the wallet and subscribes its own handlers.
  void Init();

  PlayerSettings* Settings() const { return settings; }
  HammerItem* Hammer() const { return hammer; }
  PlayerInfo PlayerStuct() const { return player; }

  // Back to a new player's wallet; meant to be bound to a debug control.
  void PlayerResetStats();

  void OnApplicationQuit() override;

 private:
  void CheckPlayerPrefs();
  void PlayerPrefsLoad();
  void PlayerPrefsSave();
  void CreateActionDelegats();
  void ActionPlayerGiveMoney(int money);
  void ActionPlayerUseMoney(int money);
  void ActionPlayerName(const std::string& name);
  // Writes the balance without a log line, so an app killed without the quit
  // notification keeps every coin earned or spent.
  void StoreMoney();
  void AnnounceData();
  PlayerPrefs& Prefs() const;

  PlayerInfo player;
  bool _registered = false;
  static std::mutex singletoneLock;
};

}  // namespace qb
