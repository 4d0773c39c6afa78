#include "economy/Player.h"

namespace qb {

Player* Player::Singletone = nullptr;
void Player::Init() { }

}  // namespace qb
