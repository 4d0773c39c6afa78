// The kinds of sound effect the game plays, and their names as logs and content spell them.
#pragma once

#include <string>

namespace qb {

enum class SoundType { None = 0, Click = 1, Victoty = 2, Fail = 3, HammerHit = 4 };

inline const char* SoundTypeName(SoundType type) {
  switch (type) {
    case SoundType::None: return "None";
    case SoundType::Click: return "Click";
    case SoundType::Victoty: return "Victoty";
    case SoundType::Fail: return "Fail";
    case SoundType::HammerHit: return "HammerHit";
  }
  return "Unknown";  // a value cast from a bad int
}

// Exact, case-sensitive names; false for anything else.
inline bool ParseSoundType(const std::string& name, SoundType& out) {
  for (SoundType t : {SoundType::None, SoundType::Click, SoundType::Victoty, SoundType::Fail, SoundType::HammerHit}) {
    if (name == SoundTypeName(t)) {
      out = t;
      return true;
    }
  }
  return false;
}

}  // namespace qb
