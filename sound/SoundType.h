// The kinds of sound effect the game plays.
#pragma once

namespace qb {

enum class SoundType { None = 0, Click = 1, Victoty = 2, Fail = 3, HammerHit = 4 };

}  // namespace qb
