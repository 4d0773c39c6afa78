// The two hint bonuses. Stored as int, so the values are fixed.
#pragma once

namespace qb {

enum class BonusType { Bomb = 0, Lamp = 1 };

}  // namespace qb
