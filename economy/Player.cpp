/*
 * Keeps the name and balance in memory and mirrors them to the preferences. Init registers the
 * player, loads or creates the wallet, and only then subscribes the handlers, so a money event
 * raised earlier changes nothing. After that each money event takes one path: change the value in
 * memory, write the balance, announce it. The announcement comes last so that listeners who read
 * the wallet or the preferences find the new balance.
 */
#include "economy/Player.h"

#include "common/Saturating.h"
#include "platform/core/WritableFile.h"

#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"

namespace qb {

Player* Player::Singletone = nullptr;
std::mutex Player::singletoneLock;

namespace {

// An empty string counts as blank too, because the loop then has nothing to reject.
bool IsBlank(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  return true;
}

std::string WalletLine(const char* what, const PlayerInfo& p) {
  return std::string("PlayerData::Prefs <") + what + "> (name: " + ClipForLog(p.playerName) +
         ") (money: " + std::to_string(p.playerMoney) + ")";
}

}  // namespace

Player::~Player() {
  std::lock_guard<std::mutex> lock(singletoneLock);
  // A rejected second player also passes through here and must leave the registered one reachable.
  if (Singletone == this) Singletone = nullptr;
}

PlayerPrefs& Player::Prefs() const { return *GetServices().prefs; }

void Player::Init() {
  {
    // The inner scope releases the lock before the wallet is loaded and announced, so listeners
    // run without it.
    std::lock_guard<std::mutex> lock(singletoneLock);
    if (Singletone == nullptr) {
      Singletone = this;
      _registered = true;
    } else if (Singletone != this) {
      // A second wallet must never reach the store: it would overwrite the real
      // balance with its own copy.
      GetEngine().Destroy(this);
      return;
    }
  }
  CheckPlayerPrefs();
  CreateActionDelegats();
}

void Player::CheckPlayerPrefs() {
  PlayerPrefs& prefs = Prefs();
  const std::string storedName = prefs.GetString(PREFS_PLAYER_NAME, "");
  // The name alone decides whether a wallet exists. A blank name starts over with 30 coins even if
  // a balance is stored, while a stored name without a balance loads as 0 coins.
  if (IsBlank(storedName)) {
    player.playerName = DEFAUL_PLAYER_NAME;
    player.playerMoney = DEFAUL_PLAYER_MONEY;
    prefs.SetString(PREFS_PLAYER_NAME, player.playerName);
    prefs.SetInt(PREFS_PLAYER_MONEY, player.playerMoney);
    Log(WalletLine("NEW", player));
  } else {
    PlayerPrefsLoad();
  }
  // Gives the starting balance to listeners that subscribed before Init.
  AnnounceData();
}

void Player::PlayerPrefsLoad() {
  PlayerPrefs& prefs = Prefs();
  player.playerName = prefs.GetString(PREFS_PLAYER_NAME, "");
  player.playerMoney = prefs.GetInt(PREFS_PLAYER_MONEY, 0);
  Log(WalletLine("LOAD", player));
}

void Player::PlayerPrefsSave() {
  Prefs().SetString(PREFS_PLAYER_NAME, player.playerName);
  Prefs().SetInt(PREFS_PLAYER_MONEY, player.playerMoney);
  Log(WalletLine("SAVE", player));
}

void Player::StoreMoney() { Prefs().SetInt(PREFS_PLAYER_MONEY, player.playerMoney); }

void Player::CreateActionDelegats() {
  ActionPlayerAddMoney.Subscribe([this](int money) { ActionPlayerGiveMoney(money); });
  ActionPlayerDeleteMoney.Subscribe([this](int money) { ActionPlayerUseMoney(money); });
  ActionPlayerEditName.Subscribe([this](const std::string& name) { ActionPlayerName(name); });
}

void Player::ActionPlayerGiveMoney(int money) {
  // A wrapped balance would be a corrupted one: it stops at the end of the range.
  player.playerMoney = SaturatingAdd(player.playerMoney, money);
  StoreMoney();
  AnnounceData();
}

void Player::ActionPlayerUseMoney(int money) {
  // The amount is not compared with the balance here; whoever raises the event has to check that
  // first, as TryBuyBonus does.
  player.playerMoney = SaturatingSub(player.playerMoney, money);
  StoreMoney();
  AnnounceData();
}

// Renaming is declared for a future profile screen; the name stays as it is.
void Player::ActionPlayerName(const std::string&) {}

void Player::AnnounceData() { ActionPlayerDataUpdate.Raise(player.playerMoney, player.playerName); }

void Player::PlayerResetStats() {
  player.playerName = DEFAUL_PLAYER_NAME;
  player.playerMoney = DEFAUL_PLAYER_MONEY;
  PlayerPrefsSave();
  AnnounceData();
}

void Player::OnApplicationQuit() {
  // Only the registered wallet speaks for the player.
  if (_registered) PlayerPrefsSave();
}

}  // namespace qb
